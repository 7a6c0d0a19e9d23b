// Draws the application icon for the desktops' icon theme: a comic cover
// standing on a bookshelf, as PNGs of the usual sizes and as SVG.
//
//   app_icon FOLDER
//
// writes FOLDER/hicolor/NxN/apps/ID.png and FOLDER/hicolor/scalable/apps/ID.svg,
// ID the application's id (jp.koma.Koma). The icon is one list of flat
// shapes in a 256-unit square, painted for the PNGs and written out as SVG
// elements, so the two cannot show different pictures.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

const qreal units = 256;

struct Shape {
    enum Kind { Box, Oval, Smile } kind;
    QRectF box; // in units; a smile's is the ellipse whose lower half is its outer edge
    QColor fill;
    qreal radius = 0; // a box's corners; a smile's inner edge, its depth below the mouth line
};
using Drawing = std::vector<Shape>;

const QColor wall(112, 70, 40);
const QColor board(204, 152, 92);
const QColor shade(0, 0, 0, 64);
const QColor paper(250, 250, 246);
const QColor sky(126, 156, 232);
const QColor ground(46, 68, 150);
const QColor body(74, 118, 228);
const QColor face(255, 208, 196);
const QColor ink(40, 32, 36);

// The small sizes' drawing: a larger face, dots for eyes and smile, no books
// or title.
Drawing simple() {
    return {
        {Shape::Box, {16, 16, 224, 224}, wall, 40},
        {Shape::Box, {32, 208, 192, 16}, board, 0},
        {Shape::Box, {64, 32, 128, 176}, paper, 16},
        {Shape::Box, {64, 32, 128, 144}, sky, 16},
        {Shape::Box, {64, 128, 128, 48}, ground, 0},
        {Shape::Box, {96, 128, 64, 48}, body, 16},
        {Shape::Oval, {84, 48, 88, 88}, face},
        // One pixel each at 16, 22 and 24 pixels.
        {Shape::Box, {102, 70, 12, 12}, ink, 0},
        {Shape::Box, {142, 70, 12, 12}, ink, 0},
        {Shape::Box, {94, 92, 12, 12}, ink, 0},
        {Shape::Box, {150, 92, 12, 12}, ink, 0},
        {Shape::Box, {106, 104, 44, 16}, ink, 0},
    };
}

// The cover in the catalogue's thumbnails: a sky over a dark ground, the
// figure with its face, a white band for the title; books beside it.
Drawing detailed() {
    return {
        {Shape::Box, {16, 16, 224, 224}, wall, 36},
        {Shape::Box, {16, 80, 224, 3}, shade, 0},
        {Shape::Box, {16, 136, 224, 3}, shade, 0},
        {Shape::Box, {32, 96, 16, 88}, QColor(232, 182, 64), 3},
        {Shape::Box, {51, 80, 16, 104}, QColor(62, 150, 140), 3},
        {Shape::Box, {189, 72, 16, 112}, QColor(198, 64, 56), 3},
        {Shape::Box, {208, 104, 16, 80}, QColor(196, 120, 190), 3},
        {Shape::Box, {16, 184, 224, 20}, board, 0},
        {Shape::Box, {16, 204, 224, 8}, shade, 0},
        {Shape::Box, {76, 40, 114, 148}, shade, 6},
        {Shape::Box, {72, 32, 112, 152}, paper, 6},
        {Shape::Box, {72, 32, 112, 120}, sky, 6},
        {Shape::Box, {72, 112, 112, 40}, ground, 0},
        {Shape::Box, {104, 106, 48, 46}, body, 10},
        {Shape::Oval, {102, 56, 52, 52}, face},
        {Shape::Oval, {115, 73, 6, 10}, ink},
        {Shape::Oval, {135, 73, 6, 10}, ink},
        {Shape::Smile, {114, 78, 28, 24}, ink, 5},
        {Shape::Box, {88, 158, 80, 8}, ink, 4},
        {Shape::Box, {104, 172, 48, 6}, ink, 3},
    };
}

QPainterPath smile(const QRectF& box, qreal inner) {
    const qreal middle = box.center().y();
    QPainterPath path;
    path.moveTo(box.left(), middle);
    path.arcTo(box, 180, 180);
    path.arcTo(QRectF(box.left(), middle - inner, box.width(), 2 * inner), 0, -180);
    path.closeSubpath();
    return path;
}

// `drawing` at `size` pixels, every edge moved to the nearest whole pixel (a
// shape thinner than half a pixel vanishes): edges on multiples of 16 units
// are sharp at 16 pixels, on multiples of 8 at 32 pixels and above.
QImage paint(const Drawing& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal scale = size / units;
    const auto place = [&](qreal at) { return std::round(at * scale); };
    for (const Shape& shape : drawing) {
        const QRectF box(QPointF(place(shape.box.left()), place(shape.box.top())),
                         QPointF(place(shape.box.right()), place(shape.box.bottom())));
        painter.setBrush(shape.fill);
        switch (shape.kind) {
        case Shape::Box:
            painter.drawRoundedRect(box, shape.radius * scale, shape.radius * scale);
            break;
        case Shape::Oval:
            painter.drawEllipse(box);
            break;
        case Shape::Smile:
            painter.drawPath(smile(box, shape.radius * scale));
            break;
        }
    }
    return image;
}

QString fillOf(const QColor& color) {
    QString fill = QString(" fill=\"%1\"").arg(color.name());
    if (color.alpha() != 255)
        fill += QString(" fill-opacity=\"%1\"").arg(color.alphaF(), 0, 'g', 3);
    return fill;
}

QString svg(const Drawing& drawing) {
    QString text = QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                           "viewBox=\"0 0 %1 %1\">\n")
                       .arg(units);
    for (const Shape& shape : drawing) {
        const QRectF& b = shape.box;
        switch (shape.kind) {
        case Shape::Box:
            text += QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"")
                        .arg(b.x())
                        .arg(b.y())
                        .arg(b.width())
                        .arg(b.height())
                        .arg(shape.radius);
            break;
        case Shape::Oval:
            text += QString("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                        .arg(b.center().x())
                        .arg(b.center().y())
                        .arg(b.width() / 2)
                        .arg(b.height() / 2);
            break;
        case Shape::Smile:
            text += QString("<path d=\"M%1 %2A%3 %4 0 0 0 %5 %2A%3 %6 0 0 1 %1 %2Z\"")
                        .arg(b.left())
                        .arg(b.center().y())
                        .arg(b.width() / 2)
                        .arg(b.height() / 2)
                        .arg(b.right())
                        .arg(shape.radius);
            break;
        }
        text += fillOf(shape.fill) + "/>\n";
    }
    return text + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: app_icon FOLDER\n";
        return 2;
    }
    const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
    // The icon's file in `folder` of the theme, the folder made; a folder that
    // cannot be made shows as the file that cannot be written.
    const auto file = [&](const std::string& folder, const std::string& extension) {
        std::error_code ignored;
        std::filesystem::create_directories(theme / folder / "apps", ignored);
        return theme / folder / "apps" / (KOMA_APP_ID "." + extension);
    };
    const auto cannotWrite = [](const std::filesystem::path& path) {
        std::cerr << "app_icon: cannot write " << path.string() << "\n";
        return 1;
    };
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::filesystem::path png =
            file(std::to_string(size) + "x" + std::to_string(size), "png");
        // Below 32 pixels the figure's features would blur into the face.
        if (!paint(size < 32 ? simple() : detailed(), size)
                 .save(QString::fromStdString(png.string())))
            return cannotWrite(png);
    }
    const std::filesystem::path scalable = file("scalable", "svg");
    std::ofstream out(scalable);
    out << svg(detailed()).toStdString();
    if (!out.flush())
        return cannotWrite(scalable);
    return 0;
}
