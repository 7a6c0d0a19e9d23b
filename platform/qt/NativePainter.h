// The painter under a TCanvas: Qt's, drawing in the platform's own types.
// Made by the platform's painting for the time a control paints.
#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "Types.h"

#include <QPainter>
#include <functional>
#include <string>

class TBitmap;
class TFont;

class NativePainter {
public:
    explicit NativePainter(QPainter& painter) : painter_(painter) {}

    void fillRect(const TRect& rect, TColor color);
    void line(TPoint from, TPoint to, TColor color);
    void draw(TPoint at, const TBitmap& bitmap);
    void stretchDraw(const TRect& rect, const TBitmap& bitmap);
    void text(const TRect& rect, const std::string& text, const TFont& font, TTextFormat format);
    // Runs `paint` with the origin at the top-left corner of `bounds` and
    // clipped to them, then puts both back.
    void within(const TRect& bounds, const std::function<void()>& paint);

    static int textWidth(const TFont& font, const std::string& line);
    static int textHeight(const TFont& font);

private:
    QPainter& painter_;
};
