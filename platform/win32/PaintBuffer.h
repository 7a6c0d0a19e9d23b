// The memory surface the windows paint through before their pixels go to the
// screen at once: one bitmap kept for the program and grown to the largest
// area painted so far, rather than one made and freed at every paint.
#pragma once

#include "Win32Api.h"

class PaintBuffer {
public:
    PaintBuffer() = default;
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // A memory device context compatible with `dc` whose bitmap holds at least
    // `width` x `height` pixels, its origin at the bitmap's corner, until
    // Release; null when GDI cannot make it or while it is lent already (a
    // paint within a paint), when the caller paints without it.
    HDC Lend(HDC dc, int width, int height);
    void Release();

private:
    void free();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool lent_ = false;
};
