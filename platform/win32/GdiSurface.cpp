/*
 * Carries out a canvas's drawing calls on a GDI device context that it neither creates nor frees.
 * Each method puts back the colours, objects, modes and clipping it changed, so calls do not
 * depend on what was drawn before. Bitmaps go through DeviceBitmap to StretchDIBits, and are
 * skipped when they miss the area that can be painted. Within moves the origin and narrows the
 * clipping for the calls made inside it, and the other methods then work in those local
 * coordinates.
 */
#include "GdiSurface.h"

#include "Bitmap.h"
#include "DeviceBitmap.h"
#include "Font.h"
#include "WideText.h"
#include "Win32Fonts.h"
#include "Win32Window.h"

#include <algorithm>

namespace {

COLORREF toCOLORREF(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

// The part of the surface's coordinates that painting can change: the area
// being repainted, within the clipping of Within.
TRect paintable(HDC dc) {
    // The box comes in logical coordinates, so inside Within it compares directly with the
    // rectangles callers pass. On an error the empty result makes bitmap drawing do nothing.
    RECT box{};
    if (GetClipBox(dc, &box) == ERROR)
        return {};
    return FromRECT(box);
}

// Rectangles that do not meet give inverted edges: 0 to 10 and 20 to 30 across give Left 20 and
// Right 10, which empty() recognises.
TRect intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool empty(const TRect& rect) {
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

void copyBits(HDC dc, const TRect& to, const DeviceBitmap& bits) {
    StretchDIBits(dc, to.Left, to.Top, to.Width(), to.Height(), 0, 0, bits.Width(), bits.Height(),
                  bits.Bits(), bits.Info(), DIB_RGB_COLORS, SRCCOPY);
}

// Line breaks as spaces, for a single line.
std::wstring singleLine(std::wstring text) {
    std::wstring line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the "\r" of a pair is dropped, and its "\n" then becomes the space: "a\r\nb" gives
        // "a b", while "\n\n" gives two spaces.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line.push_back(text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i]);
    }
    return line;
}

UINT drawTextFlags(const TTextFormat& format) {
    // DT_NOPREFIX keeps "&" as a character instead of underlining the next one.
    UINT flags = DT_NOPREFIX | (format.Alignment == taCenter         ? DT_CENTER
                                : format.Alignment == taRightJustify ? DT_RIGHT
                                                                     : DT_LEFT);
    if (format.SingleLine)
        flags |= DT_SINGLELINE | (format.CentredVertically ? DT_VCENTER : DT_TOP);
    return flags;
}

} // namespace

void GdiSurface::FillRect(const TRect& rect, TColor color) {
    const RECT area = ToRECT(rect);
    const COLORREF previous = SetDCBrushColor(dc_, toCOLORREF(color));
    ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc_, previous);
}

// GDI leaves out a line's last point, as the platform does.
void GdiSurface::Line(TPoint from, TPoint to, TColor color) {
    // The stock pen takes its colour from the device context, so no pen has to be created or
    // deleted for each colour.
    const HGDIOBJ pen = SelectObject(dc_, GetStockObject(DC_PEN));
    const COLORREF previous = SetDCPenColor(dc_, toCOLORREF(color));
    MoveToEx(dc_, from.X, from.Y, nullptr);
    LineTo(dc_, to.X, to.Y);
    SetDCPenColor(dc_, previous);
    SelectObject(dc_, pen);
}

// GDI reads only the rows it paints of the clipped area.
void GdiSurface::Draw(TPoint at, const TBitmap& bitmap) {
    const TRect target = Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height());
    // Also returns for an empty bitmap, whose DeviceBitmap would have no header.
    if (empty(intersection(target, paintable(dc_))))
        return;
    copyBits(dc_, target, DeviceBitmap(bitmap));
}

void GdiSurface::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    const TRect shown = intersection(rect, paintable(dc_));
    if (empty(shown) || empty(rect))
        return;
    // Multiplied in 64 bits: 50000 by 50000 pixels is 2,500,000,000, more than a 32-bit int holds.
    if (std::int64_t{bitmap.Width()} * bitmap.Height() > MaxStretchedWhole) {
        // The samples are chosen from the visible span and its place in the whole of `rect`, so
        // the picture is drawn to `shown`; drawing it to `rect` would stretch the visible part
        // over everything.
        copyBits(dc_, shown,
                 DeviceBitmap(bitmap,
                              StretchSamples(shown.Left, shown.Width(), rect.Left, rect.Width(),
                                             bitmap.Width()),
                              StretchSamples(shown.Top, shown.Height(), rect.Top, rect.Height(),
                                             bitmap.Height())));
        return;
    }
    const int mode = SetStretchBltMode(dc_, HALFTONE);
    POINT origin{};
    // HALFTONE wants the brush origin set again after it.
    SetBrushOrgEx(dc_, 0, 0, &origin);
    const DeviceBitmap bits(bitmap);
    StretchDIBits(dc_, rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, bits.Width(),
                  bits.Height(), bits.Bits(), bits.Info(), DIB_RGB_COLORS, SRCCOPY);
    SetBrushOrgEx(dc_, origin.x, origin.y, nullptr);
    SetStretchBltMode(dc_, mode);
}

void GdiSurface::Text(const TRect& rect, const std::string& text, const TFont& font,
                      const TTextFormat& format) {
    std::wstring wide = ToWide(text);
    if (format.SingleLine)
        wide = singleLine(std::move(wide));
    // The matching RestoreDC undoes the font, text colour, background mode and clipping together.
    const int saved = SaveDC(dc_);
    SelectObject(dc_, fonts_.Font(font));
    SetTextColor(dc_, toCOLORREF(font.Color()));
    SetBkMode(dc_, TRANSPARENT);
    IntersectClipRect(dc_, rect.Left, rect.Top, rect.Right, rect.Bottom);
    const UINT flags = drawTextFlags(format);
    RECT area = ToRECT(rect);
    const int length = static_cast<int>(std::min<std::size_t>(wide.size(), INT_MAX));
    // GDI centres only a single line from top to bottom: the others are
    // measured and moved.
    if (format.CentredVertically && !format.SingleLine) {
        RECT measured = area;
        DrawTextW(dc_, wide.data(), length, &measured, flags | DT_CALCRECT);
        // A rectangle 100 high with text 40 high moves it down by 30. Text taller than the
        // rectangle gives a negative offset, and the clipping cuts it at top and bottom.
        const int offset = (rect.Height() - (measured.bottom - measured.top)) / 2;
        area.top += offset;
        area.bottom += offset;
    }
    DrawTextW(dc_, wide.data(), length, &area, flags);
    RestoreDC(dc_, saved);
}

void GdiSurface::Within(const TRect& bounds, const std::function<void()>& paint) {
    const int saved = SaveDC(dc_);
    // The origin moves before the clipping is set, as the clip rectangle is given in the new
    // coordinates. Nested calls add up: bounds at (10, 20) and inside them bounds at (5, 5) put
    // the inner (0, 0) at (15, 25), and the clipping can only shrink.
    OffsetViewportOrgEx(dc_, bounds.Left, bounds.Top, nullptr);
    IntersectClipRect(dc_, 0, 0, bounds.Width(), bounds.Height());
    paint();
    RestoreDC(dc_, saved);
}
