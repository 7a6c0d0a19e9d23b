#include "WindowSystem.h"

#include "Accessibility.h"
#include "FirstFrame.h"
#include "MouseTracker.h"
#include "WindowKeys.h"
#include "WindowScale.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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

} // namespace

WindowSystem::WindowSystem() {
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
                     [] { MouseTracker::instance().checkPointer(); });
    keys_ = std::make_unique<WindowKeys>();
    QCoreApplication::instance()->installEventFilter(keys_.get());
    Accessibility::install();
    scale_ = std::make_unique<WindowScale>();
}

WindowSystem::~WindowSystem() = default;

void WindowSystem::run() {
    QApplication::exec();
}

void WindowSystem::exit() {
    QCoreApplication::exit(0);
}

void WindowSystem::processEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MouseTracker::instance().checkPointer();
}

void WindowSystem::waitForFirstFrame() {
    bool waitedLongEnough = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { waitedLongEnough = true; });
    deadline.start(1000);
    while (!FirstFrame::done() && !waitedLongEnough)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}
