// TApplication: the application object, `Application`. It creates the
// windows (the first is the main window), runs the message loop, shows
// message boxes, and is where errors that escape an event handler end: the
// general error handler shows them and the loop goes on.
#pragma once

#include "Component.h"
#include "MessageBox.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class TForm;
class WindowSystem;
class WindowZoom;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Starts the window system of the backend the program links (unless it
    // runs already, as in tests) and installs its message box.
    void Initialize();
    // How large the windows show; the program tells it its windows' size
    // and the keys that zoom.
    WindowZoom& Zoom();

    // Creates a window of class T owned by the application: sets `reference`,
    // reads the window's description, runs its OnCreate; the settings files
    // that both read are each looked at once (ScopedProfileBatch). An error while
    // reading or in OnCreate goes to the general error handler, as one in an
    // event handler does: the rest of that step is skipped, and the window
    // exists all the same.
    template <typename T>
    void CreateForm(T*& reference) {
        auto* form = new T(this);
        reference = form;
        if (!mainForm_)
            mainForm_ = form;
        startForm(*form);
    }

    // Runs `program` and gives 0, or, when an error escapes it, shows the
    // error as the general error handler does (printed in UTF-8 on the
    // standard error when no window system has been started) and gives 1,
    // rather than ending the process. The program entry's last resort, and
    // the barrier around a step that what follows it must outlive.
    int RunGuarded(const std::function<void()>& program);

    TForm* MainForm() const { return mainForm_; }
    // A window is being destroyed; the main window leaves no dangling pointer.
    void FormDestroyed(TForm* form) {
        if (form == mainForm_)
            mainForm_ = nullptr;
    }
    // The text of the application's taskbar entry.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // The full path of the executable.
    std::string ExeName() const;

    // Shows the main window and runs the message loop until Terminate.
    void Run();
    // Shows the main window now and returns once it has been painted (a
    // second at most), the user's input left for Run, so that the work that
    // follows does not hold its first picture back.
    void ShowMainForm();
    // Ends the message loop (at once, or as soon as Run starts).
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Processes every message waiting, paints included, then works out the
    // control under the pointer, and returns.
    void ProcessMessages();

    // A message box modal to the whole application; the window that was
    // active before is active again afterwards.
    TMsgBoxResult MessageBox(const std::string& text, const std::string& caption, TMsgBoxIcon icon,
                             TMsgBoxButtons buttons);

    // The general error handler: an error box with the application title as
    // caption and the error's message, with a full stop appended when the
    // message's last character comes after "." in code order.
    void HandleException(const std::exception& error);

private:
    void startForm(TForm& form);

    std::unique_ptr<WindowSystem> windowSystem_;
    TForm* mainForm_ = nullptr;
    std::string title_;
    bool terminated_ = false;
};

// The application object; exists from TApplication's construction.
extern TApplication* Application;

// The text that the general error handler shows for `message`: the message,
// with "." appended when its last character (the first byte of a double-byte
// one) comes after "." in code order.
std::string ErrorBoxText(const std::string& message);
