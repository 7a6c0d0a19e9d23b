/*
 * Draws on a QPainter, converting the platform's rectangles, colours, text and bitmaps to Qt's
 * types for each call. Methods that alter the pen, font, clip or render hints do so between save
 * and restore, so no setting leaks into the next call.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "QtBridge.h"

#include <QImage>
#include <QPainter>

void TCanvas::FillRect(const TRect& rect, TColor color) {
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color) {
    painter_.save();
    painter_.setPen(QPen(toQColor(color), 1));
    // Qt draws both end points; the platform leaves out the last one.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    // From (0, 0) to (10, 0) dx is 1 and dy 0, so the line stops at x = 9; drawn the other way it
    // stops at x = 1.
    painter_.drawLine(x1, y1, x2 - dx, y2 - dy);
    painter_.restore();
}

// A graphic that is no bitmap, or an empty one, draws nothing.
void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (!bitmap || bitmap->Empty())
        return;
    painter_.drawImage(x, y, toQImage(*bitmap));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (!bitmap || bitmap->Empty())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(toQRect(rect), toQImage(*bitmap));
    painter_.restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    painter_.save();
    painter_.setFont(font_.ToQFont());
    painter_.setPen(toQColor(font_.Color()));
    const QFontMetrics metrics(painter_.font());
    // Qt takes y as the baseline, so the ascent is added to make y the top of the text.
    painter_.drawText(x, y + metrics.ascent(), toQString(text));
    painter_.restore();
}

void TCanvas::TextRect(const TRect& rect, const std::string& text, int flags) {
    painter_.save();
    painter_.setFont(font_.ToQFont());
    painter_.setPen(toQColor(font_.Color()));
    // Intersecting keeps a clip already set in force.
    painter_.setClipRect(toQRect(rect), Qt::IntersectClip);
    painter_.drawText(toQRect(rect), flags, toQString(text));
    painter_.restore();
}
