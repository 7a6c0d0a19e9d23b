// The yardstick for koma's start-up, page flip and memory: the least a Qt 6
// Widgets program does to show GIF pictures the way koma's windows show them.
// One 600 x 420 window, centred on the screen as koma centres its windows
// (or with its client area's top-left corner at X,Y), black, with the first
// GIF drawn at its own size at (LEFT, 0), LEFT being the last --left before
// it (0 when none). Every release of a mouse button decodes the next GIF of
// the list afresh (nothing is kept decoded, as koma reloads a page at each
// flip) and repaints the old picture's place and the new one's.
//
//   bare_viewer [--at X,Y] [[--left LEFT] GIF...]...
//
// Ends with status 2 on a wrong command line and 1 when a picture cannot be
// decoded, saying so on the standard error.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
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

QImage decode(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        std::fprintf(stderr, "bare_viewer: %s: no picture\n", qPrintable(path));
        std::exit(1);
    }
    return image;
}

// A GIF and the column its left edge is drawn at.
struct Shown {
    QString path;
    int left = 0;
};

class Viewer : public QWidget {
public:
    explicit Viewer(std::vector<Shown> pictures)
        : pictures_(std::move(pictures)), image_(decode(pictures_.front().path)) {
        setWindowTitle("bare_viewer");
        setFixedSize(windowWidth, windowHeight);
        // The place koma's windows take: centred, raised to 0 if negative.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(std::max(0, area.x() + (area.width() - windowWidth) / 2),
                 std::max(0, area.y() + (area.height() - windowHeight) / 2));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.drawImage(pictures_[shown_].left, 0, image_);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const QRect before = pictureArea();
        shown_ = (shown_ + 1) % pictures_.size();
        image_ = decode(pictures_[shown_].path);
        repaint(before.united(pictureArea()));
        event->accept();
    }

private:
    QRect pictureArea() const { return QRect(QPoint(pictures_[shown_].left, 0), image_.size()); }

    std::vector<Shown> pictures_;
    std::size_t shown_ = 0;
    QImage image_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int left = 0;
    std::optional<QPoint> at;
    std::vector<Shown> pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        int x = 0;
        int y = 0;
        if (argument == "--left" && i + 1 < argc)
            left = std::atoi(argv[++i]);
        else if (argument == "--at" && i + 1 < argc && std::sscanf(argv[++i], "%d,%d", &x, &y) == 2)
            at = QPoint(x, y);
        else
            pictures.push_back({QString::fromLocal8Bit(argv[i]), left});
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "usage: bare_viewer [--at X,Y] [[--left LEFT] GIF...]...\n");
        return 2;
    }
    Viewer viewer(std::move(pictures));
    if (at)
        viewer.move(*at);
    viewer.show();
    return application.exec();
}
