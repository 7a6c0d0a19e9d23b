#include "NativePainter.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "Font.h"
#include "QtBridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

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

// The format of the surface the painter paints on, when it is one of the two
// that hold an opaque colour as QRgb does; else RGB32.
QImage::Format opaqueSurfaceFormat(const QPainter& painter) {
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device && device->devType() == QInternal::Image &&
        static_cast<const QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied)
        return QImage::Format_ARGB32_Premultiplied;
    return QImage::Format_RGB32;
}

// Paints `part` of an indexed image at `to`. Qt paints indexed images through
// its general path, several times slower than it copies pixels; looking the
// colours up here, a band of rows at a time into a small buffer in the
// surface's own format, and copying each band costs a fraction of that, and
// no memory per picture. The colours are opaque, so copying them (Source) is
// what blending them would give.
void drawIndexed(QPainter& painter, QPoint to, const QImage& image, const QRect& part) {
    if (part.isEmpty())
        return;
    constexpr int bandPixels = 1 << 14;
    const int width = part.width();
    const int bandRows = std::clamp(bandPixels / width, 1, part.height());
    QList<QRgb> table = image.colorTable();
    table.resize(256); // whatever an index holds, it looks up a colour
    const QRgb* colors = table.constData();
    const QImage::Format format = opaqueSurfaceFormat(painter);
    std::vector<QRgb> band(static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int top = 0; top < part.height(); top += bandRows) {
        const int rows = std::min(bandRows, part.height() - top);
        QRgb* out = band.data();
        for (int y = 0; y < rows; ++y) {
            const uchar* in = image.constScanLine(part.top() + top + y) + part.left();
            for (int x = 0; x < width; ++x)
                *out++ = colors[in[x]];
        }
        painter.drawImage(to + QPoint(0, top),
                          QImage(reinterpret_cast<const uchar*>(band.data()), width, rows,
                                 static_cast<qsizetype>(width) * 4, format));
    }
    painter.restore();
}

// The device pixels to a pixel of the platform's, when they are not a whole
// number (a desktop scaled by 1.25, 1.5 or 1.75).
std::optional<qreal> fractionalRatio(const QPainter& painter) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio == std::floor(ratio))
        return std::nullopt;
    return ratio;
}

// Paints `image` whole with its top-left corner at `to` where the device
// pixel ratio is fractional. Enlarged there by nearest neighbour, each of its
// pixels would cover one or two device pixels unevenly; it is enlarged
// instead to the next whole multiple, every pixel an even block, then reduced
// to the ratio with one smooth filter. Its edges are rounded to whole device
// pixels, so that neighbouring pictures neither overlap nor leave a seam, and
// it is always painted whole, the repainted area clipping it, so that a part
// repainted comes out as it did with the rest.
void drawEnlargedThenReduced(QPainter& painter, QPoint to, const QImage& image, qreal ratio) {
    const int whole = static_cast<int>(std::ceil(ratio));
    const QImage enlarged =
        image.convertToFormat(QImage::Format_RGB32)
            .scaled(image.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(QRect(to, image.size())));
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(toDevice.inverted().mapRect(snapped), enlarged);
    painter.restore();
}

int qtFlags(TTextFormat format) {
    int flags = format.Alignment == taCenter         ? Qt::AlignHCenter
                : format.Alignment == taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    flags |= format.CentredVertically ? Qt::AlignVCenter : Qt::AlignTop;
    if (format.SingleLine)
        flags |= Qt::TextSingleLine;
    return flags;
}

} // namespace

void NativePainter::FillRect(const TRect& rect, TColor color) {
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void NativePainter::Line(TPoint from, TPoint to, TColor color) {
    painter_.save();
    painter_.setPen(QPen(toQColor(color), 1));
    // Qt draws both end points; the platform leaves out the last one.
    const int dx = (to.X > from.X) - (to.X < from.X);
    const int dy = (to.Y > from.Y) - (to.Y < from.Y);
    painter_.drawLine(from.X, from.Y, to.X - dx, to.Y - dy);
    painter_.restore();
}

// A bitmap that may be stretched whole is painted from its kept display form;
// a larger one converts only the part that shows.
void NativePainter::Draw(TPoint at, const TBitmap& bitmap) {
    const QRect shown =
        QRect(at.X, at.Y, bitmap.Width(), bitmap.Height()) & paintableArea(painter_);
    if (shown.isEmpty())
        return;
    const QRect part = shown.translated(-at.X, -at.Y);
    if (std::int64_t{bitmap.Width()} * bitmap.Height() > MaxStretchedWhole) {
        const QImage image = toQImage(bitmap, part);
        if (!image.isNull())
            painter_.drawImage(shown.topLeft(), image);
        return;
    }
    const QImage image = displayImage(bitmap);
    if (image.isNull())
        return;
    if (const std::optional<qreal> ratio = fractionalRatio(painter_))
        drawEnlargedThenReduced(painter_, {at.X, at.Y}, image, *ratio);
    else if (image.format() == QImage::Format_Indexed8)
        drawIndexed(painter_, shown.topLeft(), image, part);
    else
        painter_.drawImage(shown.topLeft(), image, part);
}

void NativePainter::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    const QRect target = toQRect(rect);
    const QRect shown = target & paintableArea(painter_);
    if (shown.isEmpty())
        return;
    if (std::int64_t{bitmap.Width()} * bitmap.Height() > MaxStretchedWhole) {
        const QImage image = toQImage(bitmap,
                                      StretchSamples(shown.left(), shown.width(), target.left(),
                                                     target.width(), bitmap.Width()),
                                      StretchSamples(shown.top(), shown.height(), target.top(),
                                                     target.height(), bitmap.Height()));
        if (!image.isNull())
            painter_.drawImage(shown.topLeft(), image);
        return;
    }
    const QImage image = displayImage(bitmap);
    if (image.isNull())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(target, image);
    painter_.restore();
}

void NativePainter::Text(const TRect& rect, const std::string& text, const TFont& font,
                         const TTextFormat& format) {
    painter_.save();
    painter_.setFont(toQFont(font));
    painter_.setPen(toQColor(font.Color()));
    painter_.drawText(toQRect(rect), qtFlags(format), toQString(text));
    painter_.restore();
}

void NativePainter::Within(const TRect& bounds, const std::function<void()>& paint) {
    painter_.save();
    painter_.translate(bounds.Left, bounds.Top);
    painter_.setClipRect(0, 0, bounds.Width(), bounds.Height(), Qt::IntersectClip);
    paint();
    painter_.restore();
}

int NativePainter::textWidth(const TFont& font, const std::string& line) {
    return QFontMetrics(toQFont(font)).horizontalAdvance(toQString(line));
}

int NativePainter::textHeight(const TFont& font) {
    return QFontMetrics(toQFont(font)).height();
}
