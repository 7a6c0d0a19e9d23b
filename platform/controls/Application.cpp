#include "Application.h"

#include "ClassBuilder.h"
#include "CodePage.h"
#include "EventEntry.h"
#include "Form.h"
#include "QtMessageBox.h"
#include "SystemPaths.h"
#include "WindowSystem.h"

TApplication* Application = nullptr;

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
    if (!windowSystem_)
        windowSystem_ = std::make_unique<WindowSystem>();
    SetMessageBoxHandler(qtMessageBox);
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
    WindowSystem::run();
}

void TApplication::ShowMainForm() {
    if (terminated_ || !mainForm_)
        return;
    mainForm_->Show();
    WindowSystem::waitForFirstFrame();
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
    WindowSystem::exit();
}

void TApplication::ProcessMessages() {
    WindowSystem::processEvents();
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
