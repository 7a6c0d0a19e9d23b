// The surface under a TCanvas on Windows: a GDI device context, drawn on in
// the platform's own types. Made for the time a control paints.
//
// The canvas paints in the platform's pixels and the device context is in
// device pixels, `scale` of them to one: every rectangle is mapped edge by
// edge (DeviceScale), a line is as thick as a pixel, text is drawn in a font
// of the device's size, and a picture is enlarged by whole blocks, or at a
// fractional scale enlarged evenly (ScaledPicture).
#pragma once

#include "DeviceScale.h"
#include "Win32Api.h"
#include "WindowSystem.h"

class Win32Fonts;

class GdiSurface : public PaintSurface {
public:
    GdiSurface(HDC dc, Win32Fonts& fonts, DeviceScale scale = {})
        : dc_(dc), fonts_(fonts), scale_(scale) {}

    void FillRect(const TRect& rect, TColor color) override;
    void Line(TPoint from, TPoint to, TColor color) override;
    // Exact: a bitmap's pixels are copied as they are, an 8-bit one through
    // its own colour table from its own rows.
    void Draw(TPoint at, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    void Text(const TRect& rect, const std::string& text, const TFont& font,
              const TTextFormat& format) override;
    void Within(const TRect& bounds, const std::function<void()>& paint) override;

private:
    // In device pixels, from the platform's about the origin of Within.
    TRect device(const TRect& rect) const;
    // The part of the surface's coordinates that painting can change.
    TRect paintable() const;

    HDC dc_;
    Win32Fonts& fonts_;
    DeviceScale scale_;
    TPoint origin_{0, 0}; // of Within, in the platform's pixels
};
