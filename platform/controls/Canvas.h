// TCanvas: what controls paint with while the platform paints them. It draws
// onto the surface of the windowed control being painted, in the coordinates
// of the control that is asked to paint (the platform moves the origin and
// clips to the control's bounds).
#pragma once

#include "Colors.h"
#include "Font.h"
#include "Types.h"

#include <functional>
#include <string>

class PaintSurface;
class TBitmap;
class TGraphic;

// Where text sits across the rectangle it is drawn in.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// How TextRect lays text out in its rectangle.
struct TTextFormat {
    TAlignment Alignment = taLeftJustify;
    // Centred from top to bottom, else at the top.
    bool CentredVertically = false;
    // One line: line breaks show as spaces.
    bool SingleLine = false;
};

class TCanvas {
public:
    // For the platform's painting, which owns the surface.
    explicit TCanvas(PaintSurface& surface) : surface_(surface) {}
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
    // Text (code page 932) in Font, laid out in `rect` by `format` and
    // clipped to it.
    void TextRect(const TRect& rect, const std::string& text, TTextFormat format);

    // Runs `paint` with a canvas whose origin is the top-left corner of
    // `bounds` and which is clipped to them: how a control without a window
    // paints on its parent's.
    void PaintWithin(const TRect& bounds, const std::function<void(TCanvas&)>& paint);

private:
    PaintSurface& surface_;
    TFont font_;
};

// Paints on a surface of its own and gives the pixels: see
// WindowSystem::PaintOffscreen.
void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                    TBitmap& pixels);

// The width of one line of text (code page 932) in `font`, in pixels.
int TextWidth(const TFont& font, const std::string& line);
// The height of a line of text in `font`: from the top of its tallest
// character to the bottom of its lowest.
int TextHeight(const TFont& font);
