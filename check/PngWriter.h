// PNG files of the checker's own pictures, in the format's plainest form for
// true colour, compressed with zlib.
#pragma once

#include <cstdint>
#include <string>

class TBitmap;

// The most bytes of pixel rows EncodePng takes (3 bytes a pixel and 1 a row):
// zlib counts a buffer's bytes in 32 bits on some systems.
inline constexpr std::uint64_t MaxPngRowBytes = std::uint64_t{1} << 30;

// `bitmap` as the bytes of a PNG file: 8-bit RGB, not interlaced, every row
// unfiltered, its pixel rows in one IDAT chunk. The bitmap may have any pixel
// format (its pixels as TBitmap::Pixel gives them) and must not be empty.
// Throws std::length_error for an empty bitmap or one of more than
// `maxRowBytes` of pixel rows, std::bad_alloc when zlib finds no memory.
std::string EncodePng(const TBitmap& bitmap, std::uint64_t maxRowBytes = MaxPngRowBytes);

// The bytes of pixel rows of a PNG file `width` x `height` pixels large, as
// EncodePng writes it.
constexpr std::uint64_t PngRowBytes(std::uint64_t width, std::uint64_t height) {
    return (3 * width + 1) * height; // each row's filter byte first
}
