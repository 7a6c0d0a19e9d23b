// The application object for tests of windows: one per test process, on
// Qt's offscreen platform (set by ctest), created on first use.
#pragma once

#include "Application.h"
#include "CodePage.h"
#include "PlatformClasses.h"

#include <QApplication>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

inline TApplication& guiApplication() {
    static TApplication* application = [] {
        RegisterPlatformClasses();
        auto* created = new TApplication();
        created->Initialize();
        // A box that no test expected would wait for a user who never comes:
        // it fails the test instead, answering with the default button.
        SetMessageBoxHandler([](const TMsgBoxRequest& request) {
            ADD_FAILURE() << "unexpected message box: " << toUtf8(request.Text);
            return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
        });
        return created;
    }();
    return *application;
}

// Runs the loop until `done` holds or five seconds pass; true when it held.
inline bool processUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        guiApplication().ProcessMessages();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}
