/*
 * Keeps one off-screen bitmap and its device context for repeated painting, replacing them only
 * when a larger size is asked for. Lend hands out the context to one borrower at a time, and
 * Release must follow before the next loan. Earlier pixels are not cleared.
 */
#include "PaintBuffer.h"

#include <algorithm>

PaintBuffer::~PaintBuffer() {
    free();
}

void PaintBuffer::free() {
    if (dc_ && previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    width_ = 0;
    height_ = 0;
}

HDC PaintBuffer::Lend(HDC dc, int width, int height) {
    if (lent_ || width < 1 || height < 1)
        return nullptr;
    if (width > width_ || height > height_) {
        // Taken before free() sets the sizes to 0. Neither side shrinks: 100 by 50 asked for 80 by
        // 60 becomes 100 by 60.
        const int newWidth = std::max(width, width_);
        const int newHeight = std::max(height, height_);
        free();
        dc_ = CreateCompatibleDC(dc);
        // Made to match `dc`, because a new memory context holds a monochrome bitmap and would
        // give another.
        bitmap_ = dc_ ? CreateCompatibleBitmap(dc, newWidth, newHeight) : nullptr;
        if (!bitmap_) {
            free();
            return nullptr;
        }
        previous_ = SelectObject(dc_, bitmap_);
        width_ = newWidth;
        height_ = newHeight;
    }
    lent_ = true;
    // Painting sees the area it was lent for, as in a bitmap of that size.
    IntersectClipRect(dc_, 0, 0, width, height);
    return dc_;
}

void PaintBuffer::Release() {
    if (!lent_)
        return;
    lent_ = false;
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    // Without this the next loan's clipping could only narrow the last one's.
    SelectClipRgn(dc_, nullptr);
}
