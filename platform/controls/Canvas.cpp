#include "Canvas.h"

#include "Bitmap.h"
#include "NativePainter.h"

void TCanvas::FillRect(const TRect& rect, TColor color) {
    painter_.fillRect(rect, color);
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color) {
    painter_.line({x1, y1}, {x2, y2}, color);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (bitmap && !bitmap->Empty())
        painter_.draw({x, y}, *bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (bitmap && !bitmap->Empty())
        painter_.stretchDraw(rect, *bitmap);
}

void TCanvas::TextRect(const TRect& rect, const std::string& text, TTextFormat format) {
    painter_.text(rect, text, font_, format);
}

void TCanvas::PaintWithin(const TRect& bounds, const std::function<void(TCanvas&)>& paint) {
    painter_.within(bounds, [&] {
        TCanvas canvas(painter_);
        paint(canvas);
    });
}

int TextWidth(const TFont& font, const std::string& line) {
    return NativePainter::textWidth(font, line);
}

int TextHeight(const TFont& font) {
    return NativePainter::textHeight(font);
}
