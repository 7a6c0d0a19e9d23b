/*
 * Prepares a bitmap for GDI's DIB calls: setHeader builds the header with room for a colour table,
 * and bits_ points at the pixel rows. Those are either the bitmap's own rows, in which case the
 * bitmap must outlive this object and keep its rows where they are, or rows in copy_, top-down at
 * 24 bits. An empty bitmap leaves info_ empty and bits_ null, so there is nothing to hand to GDI.
 */
#include "DeviceBitmap.h"

#include "Bitmap.h"

#include <cstring>

namespace {

// The colour of a pixel as a 24-bit DIB holds it: blue, green, red.
void putPixel(std::uint8_t* out, const TRGBQuad& pixel) {
    out[0] = pixel.Blue;
    out[1] = pixel.Green;
    out[2] = pixel.Red;
}

// Rows of a DIB are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 +
// 3) & ~3 = 16.
std::size_t rowBytes24(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

// Every index of an 8-bit (or fewer) bitmap looks up a colour: those beyond
// its table are black.
std::vector<TRGBQuad> fullTable(const TBitmap& bitmap) {
    std::vector<TRGBQuad> table = bitmap.ColorTable();
    // A 4-bit bitmap with 10 colours gets 16 entries, so no pixel value can reach past the table's
    // end.
    table.resize(std::size_t{1} << bitmap.BitCount());
    return table;
}

} // namespace

DeviceBitmap::DeviceBitmap(const TBitmap& bitmap)
    : width_(bitmap.Width()), height_(bitmap.Height()) {
    if (bitmap.Empty())
        return;
    const bool topDown = bitmap.RowOrder() == TRowOrder::TopDown;
    const int bitCount = bitmap.BitCount();
    if (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24) {
        const std::vector<TRGBQuad> table =
            bitCount == 24 ? std::vector<TRGBQuad>{} : fullTable(bitmap);
        setHeader(width_, height_, topDown, bitCount, table.size());
        // Must come after setHeader, which sizes info_ and fills it with zeros. At 24 bits the
        // table is empty and nothing is copied.
        std::memcpy(info_.data() + sizeof(BITMAPINFOHEADER), table.data(),
                    table.size() * sizeof(RGBQUAD));
        // The first row in memory: the top one of top-down rows, else the bottom one.
        bits_ = bitmap.ScanLine(topDown ? 0 : height_ - 1);
        return;
    }
    // 16 and 32 bits a pixel: copied as GDI reads neither's masks from here.
    setHeader(width_, height_, true, 24, 0);
    const std::size_t stride = rowBytes24(width_);
    copy_.resize(stride * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            putPixel(copy_.data() + stride * static_cast<std::size_t>(y) +
                         3 * static_cast<std::size_t>(x),
                     bitmap.Pixel(x, y));
    bits_ = copy_.data();
}

// Each entry of columns and rows must be an index inside the bitmap. With columns {0, 2, 4} and
// rows {1, 3} the result is 3 by 2 pixels, and its pixel (1, 0) is the bitmap's (2, 1).
DeviceBitmap::DeviceBitmap(const TBitmap& bitmap, const std::vector<int>& columns,
                           const std::vector<int>& rows)
    : width_(static_cast<int>(columns.size())), height_(static_cast<int>(rows.size())) {
    setHeader(width_, height_, true, 24, 0);
    const std::size_t stride = rowBytes24(width_);
    copy_.resize(stride * rows.size());
    const std::vector<TRGBQuad> table =
        bitmap.BitCount() == 8 ? fullTable(bitmap) : std::vector<TRGBQuad>{};
    for (std::size_t y = 0; y < rows.size(); ++y) {
        std::uint8_t* out = copy_.data() + stride * y;
        const std::uint8_t* row = bitmap.ScanLine(rows[y]);
        for (std::size_t x = 0; x < columns.size(); ++x, out += 3) {
            const auto column = static_cast<std::size_t>(columns[x]);
            if (bitmap.BitCount() == 8)
                putPixel(out, table[row[column]]);
            else if (bitmap.BitCount() == 24)
                std::memcpy(out, row + 3 * column, 3);
            else
                putPixel(out, bitmap.Pixel(columns[x], rows[y]));
        }
    }
    bits_ = copy_.data();
}

void DeviceBitmap::setHeader(int width, int height, bool topDown, int bitCount,
                             std::size_t colors) {
    info_.assign(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one.
    header.biHeight = topDown ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(colors);
    std::memcpy(info_.data(), &header, sizeof header);
}
