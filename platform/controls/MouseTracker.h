// The platform's mouse: which control an event goes to, the capture from a
// press to the release, OnClick, and the pointer-entered and pointer-left
// notifications.
#pragma once

#include "Types.h"

struct MouseInput;
class TControl;
class TWinControl;

class MouseTracker {
public:
    static MouseTracker& Instance();

    // A mouse event that the window system gave the window of `receiver`.
    void Handle(TWinControl& receiver, const MouseInput& input);
    // Works out the control under the pointer and sends the notifications;
    // run when the event queue is empty.
    void CheckPointer();
    // `control` is being destroyed.
    void Forget(TControl* control);

    TControl* Capture() const { return capture_; }

private:
    void dispatch(TControl& target, const MouseInput& input);
    void releaseCapture();

    TControl* capture_ = nullptr;     // holds the pointer from a press to the release
    TControl* leftPressed_ = nullptr; // took the last left press, for OnClick
    TControl* underPointer_ = nullptr;
    TWinControl* grabber_ = nullptr; // the window that holds the capture
    TPoint pointer_;                 // the last position on the screen
    bool pointerKnown_ = false;
};
