#include "WindowEvents.h"

#include "Accessibility.h"
#include "Application.h"
#include "FirstFrame.h"
#include "Form.h"
#include "MouseTracker.h"
#include "WindowSystem.h"

#include <exception>

namespace WindowEvents {

void Enter(const std::function<void()>& code) {
    try {
        code();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
    }
}

void Paint(TWinControl& control, PaintSurface& surface, const TRect& dirty) {
    Enter([&] {
        TCanvas canvas(surface);
        control.PaintWindow(canvas, dirty);
    });
    FirstFrame::Painted();
}

void Mouse(TWinControl& receiver, const MouseInput& input) {
    MouseTracker::Instance().Handle(receiver, input);
}

void MousePressed(TForm& form) {
    Enter([&form] { form.MousePressed(); });
}

bool Key(TForm& form, TKeyCode key, TShiftState shift) {
    // While a mouse button holds a control, a key that asked a question in a
    // box would take the release from it: the window waits for the release.
    if (MouseTracker::Instance().Capture())
        return true;
    Enter([&] { form.KeyDown(key, shift); });
    return key == vkNone;
}

void CloseRequested(TForm& form) {
    Enter([&form] { form.Close(); });
}

void Shown(TForm& form) {
    Enter([&form] { form.WindowShown(); });
}

void Moved(TForm& form, TPoint topLeft) {
    form.WindowMoved(topLeft);
}

void Rescaled(TForm& form) {
    form.CentreOnScreen();
}

void Idle() {
    MouseTracker::Instance().CheckPointer();
}

// Pressed like a click: it reaches no window behind an open box, nor one
// whose control the mouse holds.
void ScreenReaderPress(TControl& control) {
    if (WindowSystem::Current().ModalBoxOpen() || MouseTracker::Instance().Capture())
        return;
    Enter([&control] { control.ClickAtCentre(); });
}

void Activated(TForm& form, bool active) {
    Enter([&form, active] { Accessibility::WindowActivated(form, active); });
}

} // namespace WindowEvents
