// TCanvas: what controls paint with while the platform paints them. It draws
// onto the surface of the windowed control being painted, in the coordinates
// of the control that is asked to paint (the platform moves the origin and
// clips to the control's bounds).
#pragma once

#include "Colors.h"
#include "Font.h"
#include "Types.h"

#include <string>

class QPainter;
class TGraphic;

class TCanvas {
public:
    explicit TCanvas(QPainter& painter) : painter_(painter) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return font_; }

    void FillRect(const TRect& rect, TColor color);
    // A line from (x1, y1) up to, not including, (x2, y2).
    void Line(int x1, int y1, int x2, int y2, TColor color);
    // A TBitmap at its own size with its top-left corner at (x, y), opaque;
    // an empty bitmap or another kind of graphic draws nothing. Only the part
    // within the area being repainted is converted, so a huge bitmap costs
    // what shows of it.
    void Draw(int x, int y, const TGraphic& graphic);
    // A TBitmap scaled to fill `rect`, smoothly; a bitmap of more than 1 Mi
    // pixels is sampled instead (the pixel under each painted pixel's centre),
    // only where it shows.
    void StretchDraw(const TRect& rect, const TGraphic& graphic);
    // Text (code page 932) in Font, its top-left corner at (x, y).
    void TextOut(int x, int y, const std::string& text);
    // Text lines laid out in `rect` by `flags` (Qt alignment flags), clipped.
    void TextRect(const TRect& rect, const std::string& text, int flags);

    QPainter& Painter() { return painter_; }

private:
    QPainter& painter_;
    TFont font_;
};
