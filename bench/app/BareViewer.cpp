// The yardstick for koma's start-up, page flip and memory: the least a Qt 6
// Widgets program does to show GIF pictures the way koma's windows show them.
// One 600 x 420 window, centred on the screen as koma centres its windows
// (or with its client area's top-left corner at X,Y), black, with the first
// GIF drawn at its own size at (LEFT, 0), LEFT being the last --left before
// it (0 when none). Every release of a mouse button decodes the next GIF of
// the list afresh with Qt's own reader (nothing is kept decoded, as koma
// reads a page anew at each flip) and shows it in place of the old one.
//
//   bare_viewer [--at X,Y] [--show WAY] [[--left LEFT] GIF...]...
//
// WAY is how a picture reaches the screen, each a way a Qt developer would
// write it; the benchmark measures them side by side:
//
//   pixmap        (the default, the fastest) a QPixmap of the decoded image
//                 drawn by the window's paint event (drawPixmap), which
//                 paints only what the picture leaves black; the click asks
//                 for an update of the old picture's place and the new one's
//   screen-image  the same with the decoded image converted to the format of
//                 the window's backing store (ARGB32 premultiplied on X11)
//                 and drawn with drawImage: the conversion at each click
//                 costs more than the copy it makes plainer
//   label         a QLabel showing the QPixmap (setPixmap), on the window
//                 whose palette paints it black
//   label-cached  the same with QPixmap(path), which Qt's pixmap cache
//                 answers from its copy when the file's path, size and
//                 modification second are unchanged: no decoding after the
//                 first visit, so it is no floor for a program that reads
//                 the file at every click, and only shows what decoding costs
//   fill-repaint  the image as Qt decodes it, drawn after a black fill of
//                 the whole area repainted, the click repainting at once
//                 (repaint) the old picture's place and the new one's: the
//                 benchmark's first yardstick
//
// Qt's pixmap cache is off except for label-cached, so that every way
// decodes the file at every click.
//
// Ends with status 2 on a wrong command line and 1 when a picture cannot be
// decoded, saying so on the standard error.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int windowWidth = 600;
constexpr int windowHeight = 420;

enum class Way { pixmap, screenImage, label, labelCached, fillRepaint };

std::optional<Way> wayNamed(const std::string& name) {
    const std::pair<const char*, Way> ways[] = {{"pixmap", Way::pixmap},
                                                {"screen-image", Way::screenImage},
                                                {"label", Way::label},
                                                {"label-cached", Way::labelCached},
                                                {"fill-repaint", Way::fillRepaint}};
    for (const auto& [wayName, way] : ways)
        if (name == wayName)
            return way;
    return std::nullopt;
}

[[noreturn]] void noPicture(const QString& path) {
    std::fprintf(stderr, "bare_viewer: %s: no picture\n", qPrintable(path));
    std::exit(1);
}

QImage decode(const QString& path) {
    QImage image(path);
    if (image.isNull())
        noPicture(path);
    return image;
}

// A GIF and the column its left edge is drawn at.
struct Shown {
    QString path;
    int left = 0;
};

class Viewer : public QWidget {
public:
    Viewer(std::vector<Shown> pictures, Way way) : pictures_(std::move(pictures)), way_(way) {
        setWindowTitle("bare_viewer");
        setFixedSize(windowWidth, windowHeight);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        if (way_ == Way::label || way_ == Way::labelCached) {
            label_ = new QLabel(this);
            label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            // The paint event paints every pixel: Qt need not paint the
            // palette's black first.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
        // The place koma's windows take: centred, raised to 0 if negative.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(std::max(0, area.x() + (area.width() - windowWidth) / 2),
                 std::max(0, area.y() + (area.height() - windowHeight) / 2));
        }
        load();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QPoint at(pictures_[shown_].left, 0);
        switch (way_) {
        case Way::fillRepaint:
            painter.fillRect(event->rect(), Qt::black);
            painter.drawImage(at, image_);
            break;
        case Way::screenImage:
            // The backing store is made with the first paint; from then on
            // each picture is converted as it is decoded.
            screenFormat_ = surfaceFormat(painter);
            if (image_.format() != screenFormat_)
                image_ = image_.convertToFormat(screenFormat_);
            for (const QRect& black : event->region().subtracted(QRect(at, image_.size())))
                painter.fillRect(black, Qt::black);
            painter.drawImage(at, image_);
            break;
        case Way::pixmap:
            for (const QRect& black : event->region().subtracted(QRect(at, pixmap_.size())))
                painter.fillRect(black, Qt::black);
            painter.drawPixmap(at, pixmap_);
            break;
        case Way::label:
        case Way::labelCached:
            break; // the palette's black, under the label
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const QRect before = pictureArea();
        shown_ = (shown_ + 1) % pictures_.size();
        load();
        if (way_ == Way::fillRepaint)
            repaint(before.united(pictureArea()));
        else if (way_ == Way::screenImage || way_ == Way::pixmap)
            update(QRegion(before).united(pictureArea()));
        event->accept();
    }

private:
    QRect pictureArea() const {
        const QSize size =
            way_ == Way::fillRepaint || way_ == Way::screenImage ? image_.size() : pixmap_.size();
        return QRect(QPoint(pictures_[shown_].left, 0), size);
    }

    void load() {
        const QString& path = pictures_[shown_].path;
        switch (way_) {
        case Way::fillRepaint:
            image_ = decode(path);
            break;
        case Way::screenImage:
            image_ = decode(path);
            if (screenFormat_ != QImage::Format_Invalid)
                image_ = std::move(image_).convertToFormat(screenFormat_);
            break;
        case Way::pixmap:
            pixmap_ = QPixmap::fromImage(decode(path));
            break;
        case Way::label:
        case Way::labelCached:
            pixmap_ = QPixmap(path);
            if (pixmap_.isNull())
                noPicture(path);
            label_->setGeometry(QRect(QPoint(pictures_[shown_].left, 0), pixmap_.size()));
            label_->setPixmap(pixmap_);
            break;
        }
    }

    // The format of the image the window is painted into before it goes to
    // the screen: an image in it is only copied by drawImage.
    static QImage::Format surfaceFormat(const QPainter& painter) {
        const QPaintDevice* device = painter.paintEngine()->paintDevice();
        if (device && device->devType() == QInternal::Image)
            return static_cast<const QImage*>(device)->format();
        return QImage::Format_RGB32;
    }

    std::vector<Shown> pictures_;
    std::size_t shown_ = 0;
    Way way_;
    QImage::Format screenFormat_ = QImage::Format_Invalid;
    QImage image_;
    QPixmap pixmap_;
    QLabel* label_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int left = 0;
    std::optional<QPoint> at;
    Way way = Way::pixmap;
    std::vector<Shown> pictures;
    bool understood = true;
    for (int i = 1; i < argc && understood; ++i) {
        const std::string argument = argv[i];
        int x = 0;
        int y = 0;
        if (argument == "--left" && i + 1 < argc) {
            left = std::atoi(argv[++i]);
        } else if (argument == "--at" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%d,%d", &x, &y) == 2) {
            at = QPoint(x, y);
        } else if (argument == "--show" && i + 1 < argc) {
            const std::optional<Way> named = wayNamed(argv[++i]);
            understood = named.has_value();
            way = named.value_or(way);
        } else {
            pictures.push_back({QString::fromLocal8Bit(argv[i]), left});
        }
    }
    if (pictures.empty() || !understood) {
        std::fprintf(stderr, "usage: bare_viewer [--at X,Y] [--show pixmap|screen-image|label|"
                             "label-cached|fill-repaint] [[--left LEFT] GIF...]...\n");
        return 2;
    }
    if (way != Way::labelCached)
        QPixmapCache::setCacheLimit(0);
    Viewer viewer(std::move(pictures), way);
    if (at)
        viewer.move(*at);
    viewer.show();
    return application.exec();
}
