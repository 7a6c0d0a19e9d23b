/*
 * Converts colours, rectangles, text and bitmaps into Qt values, and text back. Text passes
 * through UTF-8 in both directions. Bitmaps are copied pixel by pixel into a new 32-bit image, by
 * a path chosen from the bit depth, so the result shares no memory with its source.
 */
#include "QtBridge.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "SystemPaths.h"

QColor toQColor(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QRect toQRect(const TRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

QString toQString(const std::string& ansi) {
    return QString::fromStdString(DisplayText(ansi));
}

std::string fromQString(const QString& text) {
    return fromUtf8(text.toStdString());
}

QImage toQImage(const TBitmap& bitmap) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    QImage image(width, height, QImage::Format_RGB32);
    if (bitmap.BitCount() == 8) {
        // The common case of the stored pictures and GIF frames: a table look-up.
        const std::vector<TRGBQuad> table = bitmap.ColorTable();
        // All 256 entries start at zero, so a pixel index beyond a shorter colour table still
        // reads a defined value.
        QRgb colors[256] = {};
        for (std::size_t i = 0; i < table.size(); ++i)
            colors[i] = qRgb(table[i].Red, table[i].Green, table[i].Blue);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bitmap.ScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = colors[row[x]];
        }
        return image;
    }
    if (bitmap.BitCount() == 24) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bitmap.ScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Bytes are stored blue, green, red: x = 2 takes red from byte 8, green from 7 and
            // blue from 6.
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
        return image;
    }
    // Other depths ask the bitmap for each pixel's colour, so no row layout is assumed here.
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const TRGBQuad pixel = bitmap.Pixel(x, y);
            out[x] = qRgb(pixel.Red, pixel.Green, pixel.Blue);
        }
    }
    return image;
}
