// The surface under a TCanvas on Windows: a GDI device context, drawn on in
// the platform's own types. Made for the time a control paints.
#pragma once

#include "Win32Api.h"
#include "WindowSystem.h"

class Win32Fonts;

class GdiSurface : public PaintSurface {
public:
    GdiSurface(HDC dc, Win32Fonts& fonts) : dc_(dc), fonts_(fonts) {}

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
    HDC dc_;
    Win32Fonts& fonts_;
};
