// Bitmaps with recognisable content, for tests of pictures and their storing.
#pragma once

#include "Bitmap.h"
#include "MemoryStream.h"

#include <string>

// A `width` × `height` bitmap of `format` whose bytes follow a pattern that
// differs in every row and column (padding stays 0), with a colour table of
// distinct colours for 1, 4 and 8 bits.
inline void fillPattern(TBitmap& bitmap, int width, int height, TPixelFormat format) {
    bitmap.SetSize(width, height, format);
    if (bitmap.BitCount() <= 8) {
        std::vector<TRGBQuad> colors(std::size_t{1} << bitmap.BitCount());
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 3 + 1), 0};
        bitmap.SetColorTable(colors);
    }
    const std::size_t usedBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitmap.BitCount()) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (std::size_t x = 0; x < usedBytes; ++x)
            row[x] = static_cast<std::uint8_t>(x * 31 + static_cast<std::size_t>(y) * 17 + 5);
    }
    bitmap.Changed();
}

// The bytes that `graphic` saves.
inline std::string savedBytes(const TGraphic& graphic) {
    TMemoryStream stream;
    graphic.SaveToStream(stream);
    return stream.Bytes();
}
