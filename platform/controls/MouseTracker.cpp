#include "MouseTracker.h"

#include "Form.h"
#include "WinControl.h"
#include "WindowEvents.h"
#include "WindowSystem.h"

#include <utility>

namespace {

// The windowed control whose window `control` is drawn on.
TWinControl* hostOf(TControl& control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        return windowed;
    return control.Parent();
}

// `screen` in the pixels of `control`. A control placed far off lies further
// from a pointer that it holds than int reaches: the point stops at the end.
TPoint localPoint(TControl& control, TPoint screen) {
    TWinControl* host = hostOf(control);
    if (!host)
        return {};
    const TPoint point = host->Window().FromScreen(screen);
    if (host == &control)
        return point;
    return {ClampedToInt(static_cast<long long>(point.X) - control.Left()),
            ClampedToInt(static_cast<long long>(point.Y) - control.Top())};
}

bool isPress(const MouseInput& input) {
    return input.Action == MouseAction::Press || input.Action == MouseAction::DoubleClick;
}

} // namespace

MouseTracker& MouseTracker::Instance() {
    static MouseTracker tracker;
    return tracker;
}

void MouseTracker::Handle(TWinControl& receiver, const MouseInput& input) {
    pointer_ = input.Screen;
    pointerKnown_ = true;
    TControl* target = capture_;
    if (!target)
        target = receiver.ControlAtPos(receiver.Window().FromScreen(pointer_));
    // A press without a known button takes no capture. A second button pressed during a capture
    // goes to the control that already holds it.
    if (isPress(input) && !capture_ && input.Button) {
        capture_ = target;
        // The form's window, which hands the release on wherever it lies
        // (in full screen, inside the black full-screen window).
        TForm* form = receiver.ParentForm();
        grabber_ = form ? form : &receiver;
        WindowSystem::Current().CapturePointer(grabber_->Window());
    }
    if (input.Action == MouseAction::Move && !capture_)
        receiver.Window().SetCursor(target->Cursor());
    // Runs before dispatch, so the handlers of the last release already find the mouse free;
    // target still names the control that held it.
    if (input.Action == MouseAction::Release && !input.ButtonsHeld)
        releaseCapture();
    WindowEvents::Enter([&] { dispatch(*target, input); });
}

void MouseTracker::dispatch(TControl& target, const MouseInput& input) {
    const TPoint point = localPoint(target, pointer_);
    TShiftState shift = input.Shift;
    if (input.Action == MouseAction::DoubleClick)
        shift.Include(ssDouble);
    switch (input.Action) {
    case MouseAction::Press:
    case MouseAction::DoubleClick:
        if (!input.Button)
            return;
        if (*input.Button == mbLeft)
            leftPressed_ = &target;
        target.MouseDown(*input.Button, shift, point.X, point.Y);
        break;
    case MouseAction::Move:
        target.MouseMove(shift, point.X, point.Y);
        break;
    case MouseAction::Release: {
        if (!input.Button)
            return;
        if (*input.Button == mbLeft) {
            // A click needs the left press and release on the same control, with the pointer
            // inside it at the release. The press is cleared before Click runs, so code called
            // from there finds none pending.
            const bool click = leftPressed_ == &target && target.ClientRect().Contains(point);
            leftPressed_ = nullptr;
            if (click)
                target.Click();
        }
        target.MouseUp(*input.Button, shift, point.X, point.Y);
        break;
    }
    }
}

void MouseTracker::releaseCapture() {
    // Controls may be forgotten when no window system runs any more, and Current needs a running
    // one.
    if (grabber_ && WindowSystem::Running())
        WindowSystem::Current().ReleasePointer();
    grabber_ = nullptr;
    capture_ = nullptr;
}

void MouseTracker::CheckPointer() {
    if (!pointerKnown_ || !WindowSystem::Running())
        return;
    TControl* under = nullptr;
    if (TWinControl* control = WindowSystem::Current().WindowAt(pointer_);
        control && control->Showing())
        under = control->ControlAtPos(control->Window().FromScreen(pointer_));
    if (capture_) {
        // Only the control that holds the pointer hears of it.
        const bool over =
            capture_->Visible() && capture_->ClientRect().Contains(localPoint(*capture_, pointer_));
        // The state changes before each notification, so one that raises an error is not sent
        // again at the next idle.
        if (over && underPointer_ != capture_) {
            underPointer_ = capture_;
            WindowEvents::Enter([&] { capture_->PointerEntered(capture_); });
        } else if (!over && underPointer_ == capture_) {
            underPointer_ = nullptr;
            WindowEvents::Enter([&] { capture_->PointerLeft(capture_); });
        }
        return;
    }
    if (under == underPointer_)
        return;
    // Both calls share one barrier: an error from PointerLeft skips PointerEntered.
    TControl* previous = std::exchange(underPointer_, under);
    WindowEvents::Enter([&] {
        if (previous)
            previous->PointerLeft(previous);
        if (under)
            under->PointerEntered(under);
    });
}

// A control may outlive its window: the capture goes with the window that
// holds it, and with the control that holds it.
void MouseTracker::Forget(TControl* control) {
    // Clears the pointers without notifying: the control being destroyed gets no PointerLeft.
    if (capture_ == control || grabber_ == control)
        releaseCapture();
    if (leftPressed_ == control)
        leftPressed_ = nullptr;
    if (underPointer_ == control)
        underPointer_ = nullptr;
}
