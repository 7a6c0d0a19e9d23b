/*
 * Passes each drawing call on to the PaintSurface the canvas was made with, adding only its own
 * font to text. Offscreen painting and text measuring need no canvas and ask the current window
 * system.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "WindowSystem.h"

void TCanvas::FillRect(const TRect& rect, TColor color) {
    surface_.FillRect(rect, color);
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color) {
    surface_.Line({x1, y1}, {x2, y2}, color);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    // The cast gives null for a graphic that is not a TBitmap, which is then skipped.
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (bitmap && !bitmap->Empty())
        surface_.Draw({x, y}, *bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (bitmap && !bitmap->Empty())
        surface_.StretchDraw(rect, *bitmap);
}

void TCanvas::TextRect(const TRect& rect, const std::string& text, TTextFormat format) {
    surface_.Text(rect, text, font_, format);
}

void TCanvas::PaintWithin(const TRect& bounds, const std::function<void(TCanvas&)>& paint) {
    surface_.Within(bounds, [&] {
        // Same surface, but a font of its own: `paint` starts from TFont's defaults, and its font
        // changes end with it.
        TCanvas canvas(surface_);
        paint(canvas);
    });
}

void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                    TBitmap& pixels) {
    WindowSystem::Current().PaintOffscreen(width, height, paint, pixels);
}

int TextWidth(const TFont& font, const std::string& line) {
    return WindowSystem::Current().TextWidth(font, line);
}

int TextHeight(const TFont& font) {
    return WindowSystem::Current().TextHeight(font);
}
