/*
 * Turns a bitmap into the bytes of a PNG file held in memory. EncodePng first lays the pixels out
 * as unfiltered RGB rows, then compresses them in one go, and last puts the signature and the
 * three chunks together in the order the format demands. Each chunk passes through appendChunk,
 * which adds the length and checksum.
 */
#include "PngWriter.h"

#include "Bitmap.h"

#include <new>
#include <stdexcept>
#include <string_view>
#include <zlib.h>

namespace {

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// A chunk: its length, its type, its data, and the CRC of type and data.
void appendChunk(std::string& out, std::string_view type, std::string_view data) {
    // The length counts the data alone, while the CRC below covers the type as well.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    // Taken only after both appends, which may move the string's buffer.
    const auto* crcd = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), crcd,
                                                          static_cast<uInt>(out.size() - typeAt))));
}

} // namespace

std::string EncodePng(const TBitmap& bitmap, std::uint64_t maxRowBytes) {
    const int width = bitmap.Width(), height = bitmap.Height();
    const std::uint64_t totalRowBytes = PngRowBytes(std::uint64_t(width), std::uint64_t(height));
    // Checked before anything is reserved; a 300 × 210 picture needs (3 * 300 + 1) * 210 = 189210
    // bytes.
    if (bitmap.Empty() || totalRowBytes > maxRowBytes)
        throw std::length_error("no PNG for a picture of that size");

    std::string rows;
    rows.reserve(static_cast<std::size_t>(totalRowBytes));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0); // filter type None
        for (int x = 0; x < width; ++x) {
            const TRGBQuad pixel = bitmap.Pixel(x, y);
            rows.push_back(static_cast<char>(pixel.Red));
            rows.push_back(static_cast<char>(pixel.Green));
            rows.push_back(static_cast<char>(pixel.Blue));
        }
    }
    std::string compressed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf compressedSize = static_cast<uLongf>(compressed.size());
    // compressedSize goes in as the buffer's capacity and comes back as the length written, to
    // which the string is then cut.
    if (compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                 reinterpret_cast<const Bytef*>(rows.data()),
                 static_cast<uLong>(rows.size())) != Z_OK)
        throw std::bad_alloc(); // the buffer is large enough: only memory can fail
    compressed.resize(compressedSize);

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, RGB, deflate, the standard filters, not interlaced.
    header += std::string{8, 2, 0, 0, 0};

    // The length is given so that exactly the eight signature bytes are taken.
    std::string png("\x89PNG\r\n\x1A\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}
