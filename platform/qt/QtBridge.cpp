#include "QtBridge.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "SystemPaths.h"

#include <QList>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

TShiftState toShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift.Include(ssShift);
    if (modifiers & Qt::ControlModifier)
        shift.Include(ssCtrl);
    if (modifiers & Qt::AltModifier)
        shift.Include(ssAlt);
    return shift;
}

QColor toQColor(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

// Qt keeps a rectangle by its first and last pixel, the last one before the
// first in an empty one. At the smallest int no pixel lies before an edge:
// a rectangle whose far edge lies there is empty, and stays so one pixel
// further in. Taken by its edges, a rectangle wider than int holds keeps them.
QRect toQRect(const TRect& rect) {
    const auto span = [](int from, int to) {
        return to == INT_MIN ? std::pair{INT_MIN + 1, INT_MIN} : std::pair{from, to - 1};
    };
    const auto [left, right] = span(rect.Left, rect.Right);
    const auto [top, bottom] = span(rect.Top, rect.Bottom);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString toQString(const std::string& ansi) {
    return QString::fromStdString(DisplayText(ansi));
}

std::string fromQString(const QString& text) {
    return fromUtf8(text.toStdString());
}

QImage toQImage(const TBitmap& bitmap) {
    return toQImage(bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()));
}

namespace {

// The image kept with a bitmap; itself a QImage, so that the tests of what Qt
// shows find it by its type.
class ImageForm : public TDisplayForm, public QImage {
public:
    explicit ImageForm(QImage image) : QImage(std::move(image)) {}
};

// The colour table of an 8-bit bitmap in Qt's terms, 256 entries whatever it
// holds: indices beyond the table are black.
QList<QRgb> screenColors(const TBitmap& bitmap) {
    QList<QRgb> colors(256, qRgb(0, 0, 0));
    const std::vector<TRGBQuad> table = bitmap.ColorTable();
    for (std::size_t i = 0; i < table.size() && i < 256; ++i)
        colors[static_cast<qsizetype>(i)] = qRgb(table[i].Red, table[i].Green, table[i].Blue);
    return colors;
}

// An 8-bit bitmap, as the stored pictures and GIF frames are, is shown as an
// indexed image with its colour table in Qt's terms, its colours looked up as
// it is painted. Rows that lie top first (GIF frames) are used where they
// are; others are copied once, top row first.
QImage indexedImage(const TBitmap& bitmap) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    QImage image =
        bitmap.RowOrder() == TRowOrder::TopDown
            ? QImage(bitmap.ScanLine(0), width, height,
                     static_cast<qsizetype>(bitmap.BytesPerRow()), QImage::Format_Indexed8)
            : QImage(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    if (bitmap.RowOrder() == TRowOrder::BottomUp)
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), bitmap.ScanLine(y), static_cast<std::size_t>(width));
    image.setColorTable(screenColors(bitmap));
    return image;
}

} // namespace

QImage displayImage(const TBitmap& bitmap) {
    if (const auto* kept = dynamic_cast<const ImageForm*>(bitmap.DisplayForm()))
        return *kept;
    QImage image = bitmap.BitCount() == 8 ? indexedImage(bitmap) : toQImage(bitmap);
    if (!image.isNull())
        bitmap.KeepDisplayForm(std::make_shared<ImageForm>(image));
    return image;
}

QImage toQImage(const TBitmap& bitmap, const QRect& part) {
    const QRect area = part & QRect(0, 0, bitmap.Width(), bitmap.Height());
    std::vector<int> columns(static_cast<std::size_t>(std::max(area.width(), 0)));
    std::iota(columns.begin(), columns.end(), area.left());
    std::vector<int> rows(static_cast<std::size_t>(std::max(area.height(), 0)));
    std::iota(rows.begin(), rows.end(), area.top());
    return toQImage(bitmap, columns, rows);
}

QImage toQImage(const TBitmap& bitmap, const std::vector<int>& columns,
                const std::vector<int>& rows) {
    if (columns.empty() || rows.empty())
        return {};
    QImage image(static_cast<int>(columns.size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    // Qt gives a null image when it cannot allocate one: nothing to write to.
    if (image.isNull())
        return {};
    if (bitmap.BitCount() == 8) {
        // The common case of the stored pictures and GIF frames: a table look-up.
        const QList<QRgb> table = screenColors(bitmap);
        const QRgb* colors = table.constData();
        for (std::size_t y = 0; y < rows.size(); ++y) {
            const std::uint8_t* row = bitmap.ScanLine(rows[y]);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
            for (std::size_t x = 0; x < columns.size(); ++x)
                out[x] = colors[row[columns[x]]];
        }
        return image;
    }
    if (bitmap.BitCount() == 24) {
        for (std::size_t y = 0; y < rows.size(); ++y) {
            const std::uint8_t* row = bitmap.ScanLine(rows[y]);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const std::uint8_t* pixel = row + 3 * static_cast<std::size_t>(columns[x]);
                out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        }
        return image;
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < columns.size(); ++x) {
            const TRGBQuad pixel = bitmap.Pixel(columns[x], rows[y]);
            out[x] = qRgb(pixel.Red, pixel.Green, pixel.Blue);
        }
    }
    return image;
}

QFont toQFont(const TFont& source) {
    QFont font(QString::fromStdString(TFont::FamilyFor(source.Name())));
    font.setPixelSize(std::max(1, std::abs(source.Height())));
    font.setBold(source.Style().Contains(fsBold));
    font.setItalic(source.Style().Contains(fsItalic));
    font.setUnderline(source.Style().Contains(fsUnderline));
    font.setStrikeOut(source.Style().Contains(fsStrikeOut));
    // Japanese text is shaped with Japanese glyph forms and line breaking.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void toBitmap(const QImage& source, TBitmap& bitmap) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    bitmap.SetSize(image.width(), image.height(), pf24bit);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < image.width(); ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
            out[2] = static_cast<std::uint8_t>(qRed(in[x]));
        }
    }
    bitmap.Changed();
}
