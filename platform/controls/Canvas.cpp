#include "Canvas.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "QtBridge.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cstdint>
#include <vector>

namespace {

// A bitmap of up to this many pixels is stretched as a whole by Qt's smooth
// scaling; a larger one is sampled, one pixel for each pixel painted, so that
// a huge picture in a small control costs only the control's area.
constexpr std::int64_t maxStretchedWhole = std::int64_t{1} << 20;

// The part of the painter's coordinates that painting can change: the region
// being repainted (the paint engine's system clip, in device coordinates) or
// else the whole device, within the painter's own clip.
QRect paintableArea(QPainter& painter) {
    const QTransform toLogical = painter.deviceTransform().inverted();
    const QRegion repainted = painter.paintEngine()->systemClip();
    const QRect device = repainted.isEmpty()
                             ? QRect(0, 0, painter.device()->width(), painter.device()->height())
                             : repainted.boundingRect();
    QRect area = toLogical.mapRect(QRectF(device)).toAlignedRect();
    if (painter.hasClipping())
        area &= painter.clipBoundingRect().toAlignedRect();
    return area;
}

// The source positions, one for each of `count` painted pixels from `first`
// on, of a `length` pixel long bitmap stretched over `span` pixels from
// `start`: the source pixel under each painted pixel's centre.
std::vector<int> samples(int first, int count, int start, int span, int length) {
    std::vector<int> positions(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t offset = 2 * std::int64_t{first + i - start} + 1;
        positions[static_cast<std::size_t>(i)] = static_cast<int>(
            std::min<std::int64_t>(offset * length / (2 * std::int64_t{span}), length - 1));
    }
    return positions;
}

} // namespace

void TCanvas::FillRect(const TRect& rect, TColor color) {
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color) {
    painter_.save();
    painter_.setPen(QPen(toQColor(color), 1));
    // Qt draws both end points; the platform leaves out the last one.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    painter_.drawLine(x1, y1, x2 - dx, y2 - dy);
    painter_.restore();
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (!bitmap || bitmap->Empty())
        return;
    const QRect shown = QRect(x, y, bitmap->Width(), bitmap->Height()) & paintableArea(painter_);
    if (shown.isEmpty())
        return;
    const QImage image = toQImage(*bitmap, shown.translated(-x, -y));
    if (!image.isNull())
        painter_.drawImage(shown.topLeft(), image);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (!bitmap || bitmap->Empty())
        return;
    const QRect target = toQRect(rect);
    const QRect shown = target & paintableArea(painter_);
    if (shown.isEmpty())
        return;
    if (std::int64_t{bitmap->Width()} * bitmap->Height() > maxStretchedWhole) {
        const QImage image = toQImage(
            *bitmap,
            samples(shown.left(), shown.width(), target.left(), target.width(), bitmap->Width()),
            samples(shown.top(), shown.height(), target.top(), target.height(), bitmap->Height()));
        if (!image.isNull())
            painter_.drawImage(shown.topLeft(), image);
        return;
    }
    const QImage image = toQImage(*bitmap);
    if (image.isNull())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(target, image);
    painter_.restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    painter_.save();
    painter_.setFont(toQFont(font_));
    painter_.setPen(toQColor(font_.Color()));
    const QFontMetrics metrics(painter_.font());
    painter_.drawText(x, y + metrics.ascent(), toQString(text));
    painter_.restore();
}

void TCanvas::TextRect(const TRect& rect, const std::string& text, int flags) {
    painter_.save();
    painter_.setFont(toQFont(font_));
    painter_.setPen(toQColor(font_.Color()));
    painter_.setClipRect(toQRect(rect), Qt::IntersectClip);
    painter_.drawText(toQRect(rect), flags, toQString(text));
    painter_.restore();
}
