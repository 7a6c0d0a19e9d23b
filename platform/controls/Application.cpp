#include "Application.h"

#include "ClassBuilder.h"
#include "CodePage.h"
#include "EventEntry.h"
#include "Form.h"
#include "MouseTracker.h"
#include "QtBridge.h"
#include "SystemPaths.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

int argumentCount = 1;
char programName[] = "koma";
char* arguments[] = {programName, nullptr};

TMsgBoxResult qtMessageBox(const TMsgBoxRequest& request) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(toQString(request.Caption));
    box.setText(toQString(request.Text));
    switch (request.Icon) {
    case TMsgBoxIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgBoxIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgBoxIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (request.Buttons == TMsgBoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QString::fromUtf8("いいえ(&N)"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QString::fromUtf8("OK"));
    }
    const int answer = box.exec();
    if (active)
        active->activateWindow();
    if (request.Buttons == TMsgBoxButtons::Ok)
        return TMsgBoxResult::Ok;
    return answer == QMessageBox::Yes ? TMsgBoxResult::Yes : TMsgBoxResult::No;
}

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

std::string ErrorBoxText(const std::string& message) {
    if (message.empty())
        return message;
    std::size_t last = 0;
    for (std::size_t i = 0; i < message.size(); i += charLength(message, i))
        last = i;
    return static_cast<unsigned char>(message[last]) > '.' ? message + "." : message;
}

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    // The windows go before the window system.
    while (ComponentCount() > 0)
        DestroyComponent(Components(ComponentCount() - 1));
    if (Application == this)
        Application = nullptr;
}

const TClass& TApplication::StaticClass() {
    static const TClass applicationClass =
        TClassBuilder<TApplication>("TApplication", TComponent::StaticClass()).Build();
    return applicationClass;
}

void TApplication::Initialize() {
    if (!QApplication::instance()) {
        // Only while the window system starts: later fatal messages keep Qt's abort.
        previousQtMessageHandler = qInstallMessageHandler(endOnFatalQtMessage);
        qtApplication_ = std::make_unique<QApplication>(argumentCount, arguments);
        qInstallMessageHandler(previousQtMessageHandler);
    }
    // The windows hide and show; only Terminate ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    SetMessageBoxHandler(qtMessageBox);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { MouseTracker::instance().checkPointer(); });
}

void TApplication::startForm(TForm& form) {
    EnterFromEventLoop([&form] {
        form.ReadDescription();
        form.DoCreate();
    });
}

std::string TApplication::ExeName() const {
    return ::ExeName();
}

void TApplication::Run() {
    if (terminated_)
        return;
    if (mainForm_)
        mainForm_->Show();
    QApplication::exec();
}

int TApplication::RunGuarded(const std::function<void()>& program) {
    try {
        program();
        return 0;
    } catch (const std::exception& error) {
        HandleException(error);
        return 1;
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MouseTracker::instance().checkPointer();
}

TMsgBoxResult TApplication::MessageBox(const std::string& text, const std::string& caption,
                                       TMsgBoxIcon icon, TMsgBoxButtons buttons) {
    return ShowMessageBox({text, caption, icon, buttons});
}

void TApplication::HandleException(const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const std::string message = exception ? exception->Message() : fromUtf8(error.what());
    MessageBox(ErrorBoxText(message), title_, TMsgBoxIcon::Error, TMsgBoxButtons::Ok);
}
