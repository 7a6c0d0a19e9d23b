// The layout of a BMP file as TBitmap saves and loads it: the file header,
// the info header of the Windows 3 format right after it, then the colour
// table (or bit masks) and the pixel rows. Offsets count from the start of the
// file; every field is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t BmpFileHeaderSize = 14;
inline constexpr std::size_t BmpInfoHeaderSize = 40;
inline constexpr std::size_t BmpHeadersSize = BmpFileHeaderSize + BmpInfoHeaderSize;

// The file header: "BM", the file's size, two reserved words, and where the
// pixel rows start.
inline constexpr std::size_t BmpFileSizeOffset = 2;
inline constexpr std::size_t BmpPixelOffsetOffset = 10;

// The info header.
inline constexpr std::size_t BmpInfoSizeOffset = BmpFileHeaderSize; // holds BmpInfoHeaderSize
inline constexpr std::size_t BmpWidthOffset = 18;
inline constexpr std::size_t BmpHeightOffset = 22; // negative: top row first
inline constexpr std::size_t BmpPlanesOffset = 26; // always 1
inline constexpr std::size_t BmpBitCountOffset = 28;
inline constexpr std::size_t BmpCompressionOffset = 30;
inline constexpr std::size_t BmpImageSizeOffset = 34;
inline constexpr std::size_t BmpXPelsPerMeterOffset = 38;
inline constexpr std::size_t BmpYPelsPerMeterOffset = 42;
inline constexpr std::size_t BmpColorsUsedOffset = 46;
inline constexpr std::size_t BmpColorsImportantOffset = 50;

// The values of the compression field that TBitmap reads.
inline constexpr std::uint32_t BmpPlainPixels = 0; // BI_RGB
inline constexpr std::uint32_t BmpBitFields = 3;   // BI_BITFIELDS: bit masks, no colour table

// Between the headers and the pixel rows: the colour table of a bitmap of 1,
// 4 or 8 bits, entries of 4 bytes (blue, green, red, reserved), or the bit
// masks of a 16- or 32-bit bitmap that has them, red, green and blue, 4 bytes
// each.
inline constexpr std::size_t BmpColorEntrySize = 4;
inline constexpr std::size_t BmpBitMasksSize = 12;
