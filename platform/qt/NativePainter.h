// The surface under a TCanvas: Qt's painter, drawing in the platform's own
// types. Made for the time a control paints.
#pragma once

#include "Colors.h"
#include "Types.h"
#include "WindowSystem.h"

#include <QPainter>
#include <functional>
#include <string>

class TBitmap;
class TFont;

class NativePainter : public PaintSurface {
public:
    explicit NativePainter(QPainter& painter) : painter_(painter) {}

    void FillRect(const TRect& rect, TColor color) override;
    void Line(TPoint from, TPoint to, TColor color) override;
    void Draw(TPoint at, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    void Text(const TRect& rect, const std::string& text, const TFont& font,
              const TTextFormat& format) override;
    void Within(const TRect& bounds, const std::function<void()>& paint) override;

    static int textWidth(const TFont& font, const std::string& line);
    static int textHeight(const TFont& font);

private:
    QPainter& painter_;
};
