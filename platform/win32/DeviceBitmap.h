// A TBitmap as GDI takes it: the header and colour table of a device-
// independent bitmap and its pixel rows, the bitmap's own rows wherever GDI
// can read them (1, 4, 8 and 24 bits a pixel), else a copy at 24 bits.
#pragma once

#include "Win32Api.h"

#include <cstdint>
#include <vector>

class TBitmap;

class DeviceBitmap {
public:
    explicit DeviceBitmap(const TBitmap& bitmap);
    DeviceBitmap(const DeviceBitmap&) = delete;
    DeviceBitmap& operator=(const DeviceBitmap&) = delete;

    // The pixels at the crossings of `columns` and `rows`, at 24 bits: a
    // sample of a bitmap too large to stretch whole.
    DeviceBitmap(const TBitmap& bitmap, const std::vector<int>& columns,
                 const std::vector<int>& rows);

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info_.data()); }
    const void* Bits() const { return bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void setHeader(int width, int height, bool topDown, int bitCount, std::size_t colors);

    std::vector<std::uint8_t> info_; // BITMAPINFOHEADER and the colour table
    std::vector<std::uint8_t> copy_; // the rows, when they are not the bitmap's own
    const void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
