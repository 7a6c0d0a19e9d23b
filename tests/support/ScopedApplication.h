// An application object of the test's own, for tests that depend on the
// application's state: which window is the main window (the first one it
// creates), whether Terminate has been called, its title. While it lives it is
// `Application`; the window system and the message box handler stay those
// that guiApplication() set up, and guiApplication() is `Application` again
// afterwards. The windows it created go with it.
#pragma once

#include "GuiApplication.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>

class ScopedApplication {
public:
    ScopedApplication() : previous_(&guiApplication()) { application_.emplace(); }
    ~ScopedApplication() {
        const bool terminated = application_->Terminated();
        application_.reset();
        Application = previous_;
        previous_->ProcessMessages();
        // Terminate outside the running loop leaves Qt's request to quit
        // standing, and the next modal loop (a menu, a box) would end at once.
        // The application loop clears it when it starts and when it ends.
        if (terminated) {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
    }
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

    TApplication& operator*() { return *application_; }
    TApplication* operator->() { return &*application_; }

private:
    TApplication* previous_;
    std::optional<TApplication> application_;
};
