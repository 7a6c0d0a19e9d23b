// The platform's mouse: which control an event goes to, the capture from a
// press to the release, OnClick, and the pointer-entered and pointer-left
// notifications. For the platform's own sources only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMouseEvent;
class TControl;
class TWinControl;

class MouseTracker {
public:
    static MouseTracker& instance();

    // A mouse event that Qt gave the widget of `receiver`.
    void handle(TWinControl& receiver, QMouseEvent& event);
    // Works out the control under the pointer and sends the notifications;
    // run when the event queue is empty.
    void checkPointer();
    // `control` is being destroyed.
    void forget(TControl* control);

    TControl* capture() const { return capture_; }

private:
    void dispatch(TControl& target, QMouseEvent& event);
    void releaseCapture();

    TControl* capture_ = nullptr;     // holds the pointer from a press to the release
    TControl* leftPressed_ = nullptr; // took the last left press, for OnClick
    TControl* underPointer_ = nullptr;
    // The window that grabbed Qt's mouse for the capture; null once destroyed.
    QPointer<QWidget> grabber_;
    QPoint pointer_; // the last global position Qt told
    bool pointerKnown_ = false;
};
