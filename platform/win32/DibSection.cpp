/*
 * Gives GDI a memory surface whose pixels can also be read directly. The constructor selects a new
 * bitmap into its own device context, and painting goes through that context. CopyTo then reads
 * the result from pixels_, which is valid only as long as bitmap_ exists.
 */
#include "DibSection.h"

#include "Bitmap.h"

#include <new>

DibSection::DibSection(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // Windows fills a new section with zeros: black.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The destructor does not run when the constructor throws, so whichever half was made is freed
    // here.
    if (!bitmap_ || !dc_) {
        if (bitmap_)
            DeleteObject(bitmap_);
        if (dc_)
            DeleteDC(dc_);
        throw std::bad_alloc();
    }
    previous_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<const std::uint32_t*>(bits);
}

DibSection::~DibSection() {
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void DibSection::CopyTo(TBitmap& bitmap) const {
    // GDI may hold drawing calls back in a batch; they must be finished before the memory is read.
    GdiFlush();
    bitmap.SetSize(width_, height_, pf24bit);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* in =
            pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        std::uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < width_; ++x, out += 3) {
            // A pixel is 0x00RRGGBB: 0x00FF8000 gives the bytes 00, 80, FF.
            out[0] = static_cast<std::uint8_t>(in[x]);
            out[1] = static_cast<std::uint8_t>(in[x] >> 8);
            out[2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
    }
    bitmap.Changed();
}
