// The application for tests of the platform's rules: on the window system in
// memory, one per test process, created on first use. Each test gets an
// application object of its own (its first window the main window), and the
// window system's screen, frame, answers and records as they were at start,
// and no frame painted yet.
#pragma once

#include "Application.h"
#include "FirstFrame.h"
#include "FocusMark.h"
#include "MemoryWindowSystem.h"
#include "PlatformClasses.h"
#include "ProbeForm.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>
#include <optional>

inline MemoryWindowSystem& memoryWindows() {
    static TApplication* application = [] {
        RegisterPlatformClasses();
        RegisterClass(TProbeImage::StaticClass());
        RegisterWindowDescription("TTestForm", testDescription, "Test.form");
        auto* created = new TApplication();
        created->Initialize();
        return created;
    }();
    (void)application;
    return MemoryWindowSystem::Instance();
}

// A test with the probe window shown, its own application object and a
// window system at its defaults; the screen is 1920 x 1080 at a scale of 1,
// a window has no frame, and a point is given in the window's own pixels.
class MemoryWindowTest : public testing::Test {
protected:
    void SetUp() override {
        MemoryWindowSystem& windows = memoryWindows();
        previous_ = Application;
        application_.emplace();
        windows.SetScreen(Bounds(0, 0, 1920, 1080), Bounds(0, 0, 1920, 1040));
        windows.SetDesktopScale(1);
        windows.SetWindowFrame({});
        windows.AnswerBoxes({});
        FocusMark::MousePressed(); // the keyboard not in use, as after a click
        FirstFrame::StartAnew();
        application_->CreateForm(form);
        form->Show();
        windows.ForgetTold();
        events.clear();
    }
    void TearDown() override {
        application_.reset();
        Application = previous_;
        memoryWindows().ProcessEvents();
    }

    MemoryWindowSystem& windows() { return memoryWindows(); }
    TApplication& application() { return *application_; }
    // A point of the form's client area on the screen.
    TPoint at(int x, int y) const { return form->Window().ToScreen({x, y}); }

    TTestForm* form = nullptr;

private:
    TApplication* previous_ = nullptr;
    std::optional<TApplication> application_;
};
