// A 32-bit top-down DIB section selected into a memory device context, black
// until painted: the surface of PaintOffscreen and of a window's pixels.
#pragma once

#include "Win32Api.h"

#include <cstdint>

class TBitmap;

class DibSection {
public:
    // A size that cannot be allocated throws std::bad_alloc.
    DibSection(int width, int height);
    ~DibSection();
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    HDC Dc() const { return dc_; }
    // Its pixels into `bitmap`, 24 bits a pixel.
    void CopyTo(TBitmap& bitmap) const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const std::uint32_t* pixels_ = nullptr;
};
