#include "QtWindowSystem.h"

#include "Bitmap.h"
#include "FormWidget.h"
#include "Memo.h"
#include "MemoEdit.h"
#include "NativePainter.h"
#include "QtBridge.h"
#include "QtMessageBox.h"
#include "ScreenReader.h"
#include "WindowEvents.h"
#include "WindowKeys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <private/qhighdpiscaling_p.h>

namespace {

int argumentCount = 1;
char programName[] = "koma";
char* arguments[] = {programName, nullptr};

QtMessageHandler previousQtMessageHandler = nullptr;

// Qt ends the process with an abort when it cannot go on, above all when no
// window system can be reached; say why, in UTF-8, and end with a failure
// status instead.
void endOnFatalQtMessage(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtFatalMsg) {
        if (previousQtMessageHandler)
            previousQtMessageHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(type, context, message).toUtf8().constData());
        return;
    }
    std::fprintf(stderr, "%s: %s\n", programName, message.toUtf8().constData());
    std::_Exit(EXIT_FAILURE);
}

// The desktop's scale as Qt takes it from QT_SCALE_FACTOR: a number above 0,
// else 1.
double desktopScaleFactor() {
    bool parsed = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&parsed);
    return parsed && factor > 0 ? factor : 1.0;
}

// Every window, whether on its own or in the full-screen window.
std::vector<FormWidget*> forms() {
    std::vector<FormWidget*> all;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = dynamic_cast<FormWidget*>(widget))
            all.push_back(form);
    return all;
}

// Qt warns that the factor should be set before any window exists; here
// every window is sized again right after, as the warning wants.
void setFactorQuietly(double factor) {
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QHighDpiScaling::setGlobalFactor(factor);
    qInstallMessageHandler(previous);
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
                form->CentreInHost();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (FormWidget* form = QtWindowSystem::Instance().FullScreenForm())
            form->close();
    }
};

class IntervalTimer : public NativeTimer {
public:
    explicit IntervalTimer(std::function<void()> tick) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    }
    void Start(int milliseconds) override { timer_.start(milliseconds); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

QtWindowSystem::QtWindowSystem() : desktopScale_(desktopScaleFactor()) {
    if (!QApplication::instance()) {
        // Only while the window system starts: later fatal messages keep Qt's abort.
        previousQtMessageHandler = qInstallMessageHandler(endOnFatalQtMessage);
        application_ = std::make_unique<QApplication>(argumentCount, arguments);
        qInstallMessageHandler(previousQtMessageHandler);
        // The desktop entry, by which a Wayland compositor finds the
        // application's name and icon.
        QGuiApplication::setDesktopFileName(KOMA_APP_ID);
    }
    // The windows hide and show; only the application's Terminate ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { WindowEvents::Idle(); });
    // Qt's raster painting spreads a fill of many rows (a scroll bar's
    // groove, a picture stretched smoothly) over its pool of threads, which
    // stay half a minute, each with a stack and a memory pool of its own; the
    // screens' few such fills need no more than one.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    keys_ = std::make_unique<WindowKeys>();
    QCoreApplication::instance()->installEventFilter(keys_.get());
    ScreenReader::Install();
}

QtWindowSystem::~QtWindowSystem() {
    SetFullScreen(false, desktopScale_);
}

QtWindowSystem& QtWindowSystem::Instance() {
    return dynamic_cast<QtWindowSystem&>(WindowSystem::Current());
}

bool QtWindowSystem::OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::unique_ptr<NativeWindow> QtWindowSystem::CreateWindow(TWinControl& control) {
    return std::make_unique<ControlWidget>(control);
}

std::unique_ptr<NativeForm> QtWindowSystem::CreateForm(TForm& form) {
    return std::make_unique<FormWidget>(form);
}

std::unique_ptr<NativeTextBox> QtWindowSystem::CreateTextBox(TMemo& memo) {
    return std::make_unique<MemoEdit>(memo);
}

std::unique_ptr<NativeTimer> QtWindowSystem::CreateTimer(std::function<void()> tick) {
    return std::make_unique<IntervalTimer>(std::move(tick));
}

void QtWindowSystem::Run() {
    QApplication::exec();
}

void QtWindowSystem::Quit() {
    QCoreApplication::exit(0);
}

void QtWindowSystem::ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindowSystem::Post(std::function<void()> work) {
    QTimer::singleShot(0, qApp, std::move(work));
}

void QtWindowSystem::WaitFor(const std::function<bool()>& done, int milliseconds) {
    bool waitedLongEnough = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { waitedLongEnough = true; });
    deadline.start(milliseconds);
    while (!done() && !waitedLongEnough)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

TMsgBoxResult QtWindowSystem::MessageBox(const TMsgBoxRequest& request) {
    return qtMessageBox(request);
}

bool QtWindowSystem::ModalBoxOpen() const {
    return QApplication::activeModalWidget() != nullptr;
}

std::optional<ScreenGeometry> QtWindowSystem::Screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const auto bounds = [](const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); };
    return ScreenGeometry{bounds(screen->geometry()), bounds(screen->availableGeometry()),
                          screen->devicePixelRatio()};
}

void QtWindowSystem::SetScale(double factor) {
    setFactorQuietly(factor);
    // Once the windows have taken the new factor, which comes to them as
    // events.
    QTimer::singleShot(0, qApp, [] {
        for (FormWidget* form : forms())
            form->Rescaled();
    });
}

void QtWindowSystem::SetFullScreen(bool on, double factor) {
    if (on == (host_ != nullptr))
        return;
    setFactorQuietly(factor);
    const std::vector<FormWidget*> all = forms();
    if (on) {
        host_ = std::make_unique<FullScreenHost>();
        if (!all.empty())
            host_->setWindowTitle(all.front()->windowTitle());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            host_->setGeometry(screen->geometry());
        for (FormWidget* form : all)
            form->EnterHost(*host_);
        host_->showFullScreen();
        host_->activateWindow();
        return;
    }
    // The forms leave the host before it goes, which would delete them.
    for (FormWidget* form : all)
        form->LeaveHost();
    host_.reset();
}

FormWidget* QtWindowSystem::FullScreenForm() const {
    if (!host_)
        return nullptr;
    for (FormWidget* form : forms())
        if (form->parentWidget() == host_.get() && form->isVisibleTo(host_.get()))
            return form;
    return nullptr;
}

// X11 grants a window the pointer when asked. A Wayland compositor grants it
// to popups alone (Qt's plugin says so on the standard error at every grab
// and release it is asked for), and holds the pointer for the surface that
// took the press itself, from the press to the last release, wherever the
// pointer goes: there the capture needs nothing asked.
void QtWindowSystem::CapturePointer(NativeWindow& window) {
    if (OnWayland())
        return;
    grabber_ = &WidgetWindow::WidgetOf(window);
    grabber_->grabMouse();
}

void QtWindowSystem::ReleasePointer() {
    if (grabber_)
        grabber_->releaseMouse();
    grabber_ = nullptr;
}

TWinControl* QtWindowSystem::WindowAt(TPoint screen) const {
    QWidget* widget = QApplication::widgetAt(QPoint(screen.X, screen.Y));
    return widget ? WidgetWindow::ControlOf(widget) : nullptr;
}

int QtWindowSystem::TextWidth(const TFont& font, const std::string& line) {
    return NativePainter::textWidth(font, line);
}

int QtWindowSystem::TextHeight(const TFont& font) {
    return NativePainter::textHeight(font);
}

std::vector<std::string> QtWindowSystem::LayOut(const std::vector<std::string>& paragraphs,
                                                const TFont& font, bool wordWrap, int width) {
    return MemoEdit::layOut(paragraphs, font, wordWrap, width);
}

void QtWindowSystem::PaintOffscreen(int width, int height,
                                    const std::function<void(TCanvas&)>& paint, TBitmap& pixels) {
    if (width < 1 || height < 1) {
        pixels.SetSize(0, 0, pf24bit);
        return;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        NativePainter surface(painter);
        TCanvas canvas(surface);
        paint(canvas);
    }
    toBitmap(image, pixels);
}

void QtWindowSystem::TellScreenReader(TControl& control, AccessibleChange change) {
    ScreenReader::Tell(control, change);
}

bool QtWindowSystem::ScreenReaderListens() const {
    return ScreenReader::Listens();
}

void QtWindowSystem::ForgetControl(TControl& control) {
    ScreenReader::Forget(control);
}
