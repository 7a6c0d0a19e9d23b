// The contact sheets of ContactSheet.h (in controls/): scaling, drawing text
// and encoding PNG are Qt's work, so they are done here. The PNG is encoded in memory and written
// with the path's own bytes, as Qt's file names would pass through a conversion of their own.
#include "ContactSheet.h"

#include "CodePage.h"
#include "Exception.h"
#include "Font.h"
#include "QtBridge.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

void writeFile(const std::string& path, const QByteArray& bytes) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.constData(), bytes.size());
        out.close();
        if (out)
            return;
    }
    // Half a sheet is no sheet: a file made for it goes again (what was
    // there before, a device say, is left alone).
    if (!existed)
        std::filesystem::remove(path, ignored);
    throw EFCreateError(fromUtf8(path));
}

} // namespace

void WriteContactSheet(const std::vector<TSheetFrame>& frames, const TSheetLayout& layout,
                       const std::string& path) {
    const int columns = std::max(layout.Columns, 1);
    const int width = std::max(layout.FrameWidth, 1);
    const int height = std::max(layout.FrameHeight, 1);
    const int count = static_cast<int>(frames.size());
    const int rows = (count + columns - 1) / columns;
    QImage sheet(SheetMargin + columns * (width + SheetMargin),
                 SheetMargin + rows * (height + SheetLabelHeight + SheetMargin),
                 QImage::Format_RGB32);
    if (sheet.isNull())
        throw EFCreateError(fromUtf8(path));
    sheet.fill(toQColor(SheetBackground));

    TFont labelFont;
    labelFont.SetHeight(SheetLabelFontHeight);
    QPainter painter(&sheet);
    painter.setFont(toQFont(labelFont));
    painter.setPen(toQColor(clBlack));
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < count; ++i) {
        const TSheetFrame& frame = frames[static_cast<std::size_t>(i)];
        const int left = SheetMargin + i % columns * (width + SheetMargin);
        const int top = SheetMargin + i / columns * (height + SheetLabelHeight + SheetMargin);
        // Scaled as an image of its own and drawn unscaled, so that a frame on
        // the sheet is exactly the picture as QImage scales it smoothly.
        if (const QImage picture = toQImage(frame.Picture); !picture.isNull())
            painter.drawImage(
                QPoint(left, top),
                picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawText(QRect(left, top + height, width, SheetLabelHeight), Qt::AlignCenter,
                         metrics.elidedText(toQString(frame.Label), Qt::ElideRight, width));
    }
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG"))
        throw EFCreateError(fromUtf8(path));
    writeFile(path, png);
}
