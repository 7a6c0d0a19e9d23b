/*
 * Ties the program to the window system: starts it, creates windows from their descriptions, runs
 * the event loop and shows errors in a message box. Initialize has to come before the calls that
 * use WindowSystem::Current, unless a window system already runs. Terminate sets a flag that Run
 * and ShowMainForm ask first, so a program ended during startup doesn't show its main window.
 */
#include "Application.h"

#include "ClassBuilder.h"
#include "CodePage.h"
#include "FirstFrame.h"
#include "Form.h"
#include "MouseTracker.h"
#include "Profile.h"
#include "SystemPaths.h"
#include "WindowEvents.h"
#include "WindowSystem.h"

TApplication* Application = nullptr;

std::string ErrorBoxText(const std::string& message) {
    if (message.empty())
        return message;
    // Steps by whole characters, so a two-byte one is judged by its first byte. "Disk full" ends
    // in a byte above '.' and gets a period; "Stop!" and "Done." stay as they are.
    std::size_t last = 0;
    for (std::size_t i = 0; i < message.size(); i += charLength(message, i))
        last = i;
    return static_cast<unsigned char>(message[last]) > '.' ? message + "." : message;
}

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

// Members such as windowSystem_ are destroyed only after this body has run, so the components are
// gone by then.
TApplication::~TApplication() {
    // The windows go before the window system.
    while (ComponentCount() > 0)
        DestroyComponent(Components(ComponentCount() - 1));
    // Another application created since may have put itself here; its pointer stays.
    if (Application == this)
        Application = nullptr;
}

const TClass& TApplication::StaticClass() {
    static const TClass applicationClass =
        TClassBuilder<TApplication>("TApplication", TComponent::StaticClass()).Build();
    return applicationClass;
}

void TApplication::Initialize() {
    if (!WindowSystem::Running())
        windowSystem_ = StartWindowSystem();
    SetMessageBoxHandler(
        [](const TMsgBoxRequest& request) { return WindowSystem::Current().MessageBox(request); });
}

WindowZoom& TApplication::Zoom() {
    return WindowSystem::Current().Zoom();
}

// The settings that a window's description and OnCreate read are read as
// one: each file is looked at once.
void TApplication::startForm(TForm& form) {
    const ScopedProfileBatch settingsRead;
    WindowEvents::Enter([&form] {
        // The description comes first, so that OnCreate finds the components and their properties
        // in place.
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
    WindowSystem::Current().Run();
}

void TApplication::ShowMainForm() {
    if (terminated_ || !mainForm_)
        return;
    mainForm_->Show();
    FirstFrame::Wait();
}

// Gives an exit code: 0 when the program returns, 1 when it throws a std::exception, after the
// message box. Anything else thrown passes through.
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
    // Set even when no window system runs, so a later Run returns at once.
    terminated_ = true;
    if (WindowSystem::Running())
        WindowSystem::Current().Quit();
}

void TApplication::ProcessMessages() {
    WindowSystem::Current().ProcessEvents();
    MouseTracker::Instance().CheckPointer();
}

TMsgBoxResult TApplication::MessageBox(const std::string& text, const std::string& caption,
                                       TMsgBoxIcon icon, TMsgBoxButtons buttons) {
    return ShowMessageBox({text, caption, icon, buttons});
}

void TApplication::HandleException(const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    // The what() of other exceptions is taken as UTF-8 and converted; an Exception's Message is
    // used as it stands.
    const std::string message = exception ? exception->Message() : fromUtf8(error.what());
    MessageBox(ErrorBoxText(message), title_, TMsgBoxIcon::Error, TMsgBoxButtons::Ok);
}
