#include "WindowScale.h"

#include "FormWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <private/qhighdpiscaling_p.h>
#include <vector>

namespace {

WindowScale* running = nullptr;

// Every window, whether on its own or in the full-screen window.
std::vector<FormWidget*> forms() {
    std::vector<FormWidget*> all;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = dynamic_cast<FormWidget*>(widget))
            all.push_back(form);
    return all;
}

// The black window of full screen; the forms lie in it, and its close box
// closes the one shown.
class FullScreenHost : public QWidget {
public:
    FullScreenHost() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
    void resizeEvent(QResizeEvent*) override {
        for (FormWidget* form : forms())
            if (form->parentWidget() == this)
                WindowScale::instance().centre(*form);
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (FormWidget* form = WindowScale::instance().shownForm())
            form->close();
    }
};

// Qt warns that the factor should be set before any window exists; here
// every window is sized again right after, as the warning wants.
void quietly(const std::function<void()>& change) {
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    change();
    qInstallMessageHandler(previous);
}

} // namespace

namespace {

// The desktop's scale as Qt takes it from QT_SCALE_FACTOR: a number above 0,
// else 1.
double desktopFactor() {
    bool parsed = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&parsed);
    return parsed && factor > 0 ? factor : 1.0;
}

} // namespace

WindowScale::WindowScale() : desktopFactor_(desktopFactor()) {
    running = this;
}

WindowScale::~WindowScale() {
    setFullScreen(false);
    if (running == this)
        running = nullptr;
}

WindowScale& WindowScale::instance() {
    return *running;
}

int WindowScale::largestZoom(bool wholeScreen) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QRect area = wholeScreen ? screen->geometry() : screen->availableGeometry();
    // In device pixels, and in those of a window at zoom 1.
    const double ratio = screen->devicePixelRatio();
    const double unit = ratio / zoom_;
    // A window's frame, drawn by the window manager, does not grow with it.
    QSizeF frame;
    if (!wholeScreen)
        for (const FormWidget* form : forms())
            if (form->isWindow() && form->isVisible()) {
                frame = QSizeF(form->frameGeometry().size() - form->size()) * ratio;
                break;
            }
    const double across = (area.width() * ratio - frame.width()) / (600 * unit);
    const double down = (area.height() * ratio - frame.height()) / (420 * unit);
    return std::max(1, static_cast<int>(std::floor(std::min(across, down) + 1e-9)));
}

void WindowScale::setZoom(int zoom) {
    zoom = std::clamp(zoom, 1, std::max(1, largestZoom(false)));
    if (fullScreen() || zoom == zoom_)
        return;
    applyFactor(zoom);
    // Once the windows have taken the new factor, which comes to them as
    // events.
    QTimer::singleShot(0, qApp, [] {
        for (FormWidget* form : forms())
            form->rescaled();
    });
}

void WindowScale::applyFactor(int zoom) {
    zoom_ = zoom;
    quietly([this] { QHighDpiScaling::setGlobalFactor(desktopFactor_ * zoom_); });
}

void WindowScale::setFullScreen(bool on) {
    if (on == fullScreen())
        return;
    const std::vector<FormWidget*> all = forms();
    if (on) {
        zoomBeforeFullScreen_ = zoom_;
        applyFactor(largestZoom(true));
        host_ = std::make_unique<FullScreenHost>();
        if (!all.empty())
            host_->setWindowTitle(all.front()->windowTitle());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            host_->setGeometry(screen->geometry());
        for (FormWidget* form : all)
            form->enterHost(*host_);
        host_->showFullScreen();
        host_->activateWindow();
        return;
    }
    // The forms leave the host before it goes, which would delete them.
    applyFactor(zoomBeforeFullScreen_);
    for (FormWidget* form : all)
        form->leaveHost();
    host_.reset();
}

FormWidget* WindowScale::shownForm() const {
    for (FormWidget* form : forms())
        if (form->parentWidget() == host_.get() && host_ && form->isVisibleTo(host_.get()))
            return form;
    return nullptr;
}

void WindowScale::centre(FormWidget& form) const {
    if (!host_)
        return;
    form.move((host_->width() - form.width()) / 2, (host_->height() - form.height()) / 2);
}
