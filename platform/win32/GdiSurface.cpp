#include "GdiSurface.h"

#include "Bitmap.h"
#include "DeviceBitmap.h"
#include "EvenEnlargement.h"
#include "Font.h"
#include "WideCharacters.h"
#include "Win32Fonts.h"
#include "Win32Window.h"

#include <algorithm>
#include <cmath>

namespace {

COLORREF toCOLORREF(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return RGB(rgb.Red, rgb.Green, rgb.Blue);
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

TRect moved(const TRect& rect, TPoint by) {
    return {rect.Left + by.X, rect.Top + by.Y, rect.Right + by.X, rect.Bottom + by.Y};
}

// The pixels a line from `from` up to, not including, `to` paints, as a
// rectangle: a line across or down.
TRect lineCells(TPoint from, TPoint to) {
    if (from.Y == to.Y)
        return to.X >= from.X ? TRect{from.X, from.Y, to.X, from.Y + 1}
                              : TRect{to.X + 1, from.Y, from.X + 1, from.Y + 1};
    return to.Y >= from.Y ? TRect{from.X, from.Y, from.X + 1, to.Y}
                          : TRect{from.X, to.Y + 1, from.X + 1, from.Y + 1};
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

TRect GdiSurface::device(const TRect& rect) const {
    return scale_.ToDevice(moved(rect, origin_));
}

// The area being repainted, within the clipping of Within.
TRect GdiSurface::paintable() const {
    RECT box{};
    if (GetClipBox(dc_, &box) == ERROR)
        return {};
    return moved(scale_.Covering(FromRECT(box)), {-origin_.X, -origin_.Y});
}

void GdiSurface::FillRect(const TRect& rect, TColor color) {
    const RECT area = ToRECT(device(rect));
    const COLORREF previous = SetDCBrushColor(dc_, toCOLORREF(color));
    ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc_, previous);
}

// GDI leaves out a line's last point, as the platform does. Scaled, a line
// across or down is the device pixels of its pixels; another is drawn as
// thick as a pixel.
void GdiSurface::Line(TPoint from, TPoint to, TColor color) {
    if (!scale_.Identity() && (from.X == to.X || from.Y == to.Y)) {
        if (from != to)
            FillRect(lineCells(from, to), color);
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(scale_.Factor)));
    const HPEN thick = width > 1 ? CreatePen(PS_SOLID, width, toCOLORREF(color)) : nullptr;
    const HGDIOBJ pen = SelectObject(dc_, thick ? thick : GetStockObject(DC_PEN));
    const COLORREF previous = SetDCPenColor(dc_, toCOLORREF(color));
    const TPoint start = scale_.ToDevice(TPoint{from.X + origin_.X, from.Y + origin_.Y});
    const TPoint end = scale_.ToDevice(TPoint{to.X + origin_.X, to.Y + origin_.Y});
    MoveToEx(dc_, start.X, start.Y, nullptr);
    LineTo(dc_, end.X, end.Y);
    SetDCPenColor(dc_, previous);
    SelectObject(dc_, pen);
    if (thick)
        DeleteObject(thick);
}

// GDI reads only the rows it paints of the clipped area. At a whole scale
// each pixel is a block (GDI enlarges a bitmap by repeating its pixels); at
// a fractional one the part that shows is enlarged evenly here.
void GdiSurface::Draw(TPoint at, const TBitmap& bitmap) {
    const TRect target = Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height());
    if (empty(intersection(target, paintable())))
        return;
    const TRect onDevice = device(target);
    if (scale_.Factor == std::floor(scale_.Factor)) {
        const int mode = SetStretchBltMode(dc_, COLORONCOLOR);
        copyBits(dc_, onDevice, DeviceBitmap(bitmap));
        SetStretchBltMode(dc_, mode);
        return;
    }
    RECT clip{};
    if (GetClipBox(dc_, &clip) == ERROR)
        return;
    const TRect shown = intersection(onDevice, FromRECT(clip));
    if (empty(shown))
        return;
    TBitmap enlarged;
    EnlargeEvenly(bitmap, onDevice.Width(), onDevice.Height(),
                  moved(shown, {-onDevice.Left, -onDevice.Top}), enlarged);
    copyBits(dc_, shown, DeviceBitmap(enlarged));
}

void GdiSurface::StretchDraw(const TRect& target, const TBitmap& bitmap) {
    const TRect rect = device(target);
    RECT clip{};
    if (GetClipBox(dc_, &clip) == ERROR)
        return;
    const TRect shown = intersection(rect, FromRECT(clip));
    if (empty(shown) || empty(rect))
        return;
    if (std::int64_t{bitmap.Width()} * bitmap.Height() > MaxStretchedWhole) {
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

void GdiSurface::Text(const TRect& bounds, const std::string& text, const TFont& font,
                      const TTextFormat& format) {
    std::wstring wide = WideFromCp932(text);
    if (format.SingleLine)
        wide = singleLine(std::move(wide));
    const TRect rect = device(bounds);
    const int saved = SaveDC(dc_);
    SelectObject(dc_, fonts_.Font(font, scale_.Factor));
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
        const int offset = (rect.Height() - (measured.bottom - measured.top)) / 2;
        area.top += offset;
        area.bottom += offset;
    }
    DrawTextW(dc_, wide.data(), length, &area, flags);
    RestoreDC(dc_, saved);
}

// The origin is kept here rather than in the device context, whose origin is
// in whole device pixels: at a fractional scale a control's corner may lie
// within one.
void GdiSurface::Within(const TRect& bounds, const std::function<void()>& paint) {
    const int saved = SaveDC(dc_);
    const TRect clip = device(bounds);
    IntersectClipRect(dc_, clip.Left, clip.Top, clip.Right, clip.Bottom);
    const TPoint previous = origin_;
    origin_ = {origin_.X + bounds.Left, origin_.Y + bounds.Top};
    struct Restored {
        GdiSurface& surface;
        TPoint origin;
        int saved;
        ~Restored() {
            surface.origin_ = origin;
            RestoreDC(surface.dc_, saved);
        }
    } restored{*this, previous, saved};
    paint();
}
