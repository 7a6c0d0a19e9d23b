/*
 * Finds the control each mouse event belongs to and keeps the state that lasts between events: the
 * captured control and the widget grabbing the mouse for it, the control the left button went down
 * on, and the one the pointer was last seen over. handle() picks the target and updates the
 * capture, then dispatch() calls the control. checkPointer() works out entering and leaving
 * separately, from the position handle() stored last.
 */
#include "MouseTracker.h"

#include "ControlWidget.h"
#include "EventEntry.h"
#include "FormWidget.h"
#include "NativeWidget.h"
#include "QtBridge.h"
#include "WinControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <utility>

namespace {

// The windowed control whose widget `control` is drawn on.
TWinControl* hostOf(TControl& control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        return windowed;
    return control.Parent();
}

// `global` in the pixels of `control`.
TPoint localPoint(TControl& control, QPoint global) {
    // A control that is not windowed shares its host's widget, so its own corner is taken off:
    // with Left 30 and Top 10, the host's point (50, 25) becomes (20, 15).
    TWinControl* host = hostOf(control);
    if (!host)
        return {};
    const QPoint point = host->Widget()->mapFromGlobal(global);
    if (host == &control)
        return {point.x(), point.y()};
    return {point.x() - control.Left(), point.y() - control.Top()};
}

// On a press the pressed button is already in buttons(); on a release the released one is no
// longer there.
TShiftState shiftState(const QMouseEvent& event) {
    TShiftState shift = toShiftState(event.modifiers());
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift.Include(ssLeft);
    if (buttons & Qt::RightButton)
        shift.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        shift.Include(ssMiddle);
    if (event.type() == QEvent::MouseButtonDblClick)
        shift.Include(ssDouble);
    return shift;
}

TMouseButton mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Stands for the left button alone, as dispatch() turns unknown buttons away with
    // knownButton() first.
    default:
        return mbLeft;
    }
}

bool knownButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

MouseTracker& MouseTracker::instance() {
    static MouseTracker tracker;
    return tracker;
}

void MouseTracker::handle(TWinControl& receiver, QMouseEvent& event) {
    pointer_ = event.globalPosition().toPoint();
    pointerKnown_ = true;
    // The window that held the capture is gone while the captured control
    // lives on elsewhere (a control may outlive its window): so is the capture.
    if (capture_ && !grabber_)
        releaseCapture();
    // While a control holds the capture it gets every event, wherever the pointer is.
    TControl* target = capture_;
    if (!target) {
        const QPoint local = receiver.Widget()->mapFromGlobal(pointer_);
        target = receiver.ControlAtPos({local.x(), local.y()});
    }
    const bool press =
        event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    // Only the first known button takes the capture; a second one pressed meanwhile leaves it
    // where it is.
    if (press && !capture_ && knownButton(event.button())) {
        capture_ = target;
        // The window's own widget, which hands the release on: in full screen
        // it lies in the black full-screen window, which would not.
        grabber_ = FormWidget::of(receiver.Widget().get());
        if (!grabber_)
            grabber_ = receiver.Widget()->window();
        grabber_->grabMouse();
    }
    if (event.type() == QEvent::MouseMove && !capture_)
        receiver.Widget()->setCursor(target->Cursor() == crHandPoint ? Qt::PointingHandCursor
                                                                     : Qt::ArrowCursor);
    // The capture lasts until the last button is up: with left and right down, releasing left
    // keeps it. It ends before dispatch(), so the control's code runs without the grab, while
    // `target` still names the control.
    if (event.type() == QEvent::MouseButtonRelease && event.buttons() == Qt::NoButton)
        releaseCapture();
    event.accept();
    EnterFromEventLoop([&] { dispatch(*target, event); });
}

void MouseTracker::dispatch(TControl& target, QMouseEvent& event) {
    if (target.ControlStyle().Contains(csNoStdEvents))
        return;
    const TPoint point = localPoint(target, pointer_);
    const TShiftState shift = shiftState(event);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!knownButton(event.button()))
            return;
        if (event.button() == Qt::LeftButton)
            leftPressed_ = &target;
        target.MouseDown(mouseButton(event.button()), shift, point.X, point.Y);
        break;
    case QEvent::MouseMove:
        target.MouseMove(shift, point.X, point.Y);
        break;
    case QEvent::MouseButtonRelease: {
        if (!knownButton(event.button()))
            return;
        if (event.button() == Qt::LeftButton) {
            // The capture brings the release back to the pressed control even from outside, so the
            // rectangle decides: a press dragged off the control and let go there is no click, but
            // still gets its MouseUp.
            const bool click = leftPressed_ == &target && target.ClientRect().Contains(point);
            // Cleared before Click(), so that code run from there finds no press pending. Click()
            // comes before MouseUp().
            leftPressed_ = nullptr;
            if (click)
                target.Click();
        }
        target.MouseUp(mouseButton(event.button()), shift, point.X, point.Y);
        break;
    }
    default:
        break;
    }
}

void MouseTracker::releaseCapture() {
    if (grabber_)
        grabber_->releaseMouse();
    grabber_ = nullptr;
    capture_ = nullptr;
}

// Compares what lies under the last known position with underPointer_, so a control that moved or
// vanished beneath a resting pointer is noticed too. Before the first mouse event there is no
// position to go by.
void MouseTracker::checkPointer() {
    if (!pointerKnown_)
        return;
    TControl* under = nullptr;
    if (QWidget* widget = QApplication::widgetAt(pointer_))
        if (TWinControl* control = ControlWidget::controlOf(widget);
            control && control->Showing()) {
            const QPoint local = control->Widget()->mapFromGlobal(pointer_);
            under = control->ControlAtPos({local.x(), local.y()});
        }
    if (capture_) {
        // Only the control that holds the pointer hears of it.
        const bool over =
            capture_->Visible() && capture_->ClientRect().Contains(localPoint(*capture_, pointer_));
        if (over && underPointer_ != capture_) {
            underPointer_ = capture_;
            EnterFromEventLoop([&] { capture_->PointerEntered(capture_); });
        } else if (!over && underPointer_ == capture_) {
            underPointer_ = nullptr;
            EnterFromEventLoop([&] { capture_->PointerLeft(capture_); });
        }
        return;
    }
    if (under == underPointer_)
        return;
    // The new control is stored before either call, so a checkPointer() made from within them
    // compares against the new state. The old control hears of the leaving before the new one
    // hears of the entering.
    TControl* previous = std::exchange(underPointer_, under);
    EnterFromEventLoop([&] {
        if (previous)
            previous->PointerLeft(previous);
        if (under)
            under->PointerEntered(under);
    });
}

// Drops the control from all three places that may name it, ending the grab if it held the
// capture. The control is not called, so it gets no PointerLeft.
void MouseTracker::forget(TControl* control) {
    if (capture_ == control)
        releaseCapture();
    if (leftPressed_ == control)
        leftPressed_ = nullptr;
    if (underPointer_ == control)
        underPointer_ = nullptr;
}
