// What comes back from the window system enters the controls here, and only
// here. Each entry runs the platform's rules and the system's handlers
// behind one barrier: an error they raise goes to the application's general
// error handler, and nothing crosses the window system's event loop.
#pragma once

#include "Control.h"
#include "Keys.h"
#include "Types.h"

#include <functional>
#include <optional>

class PaintSurface;
class TForm;
class TWinControl;

enum class MouseAction { Press, DoubleClick, Move, Release };

// A mouse event as the window system reports it.
struct MouseInput {
    MouseAction Action = MouseAction::Move;
    // The button pressed or released; none for a move or for a button the
    // platform does not know.
    std::optional<TMouseButton> Button;
    // Shift, Ctrl, Alt and the known buttons held after the event.
    TShiftState Shift;
    // Whether any button, known or not, is held after the event.
    bool ButtonsHeld = false;
    // Where the pointer is, on the screen.
    TPoint Screen;
};

namespace WindowEvents {

// The barrier: runs `code`, handing what it raises to the general error
// handler. Every entry below goes through it.
void Enter(const std::function<void()>& code);

// The window of `control` is to be painted within `dirty` (its pixels).
void Paint(TWinControl& control, PaintSurface& surface, const TRect& dirty);
// A mouse event in the window of `receiver`.
void Mouse(TWinControl& receiver, const MouseInput& input);
// A mouse button went down anywhere in the form's window, a text box's
// included.
void MousePressed(TForm& form);
// A key pressed while the form's window is active; true when the window
// took it (the window system's own handling of it is then skipped).
bool Key(TForm& form, TKeyCode key, TShiftState shift);
// The close box or the window manager asks the form to close.
void CloseRequested(TForm& form);
// The form's window was shown (not shown again after a change of scale).
void Shown(TForm& form);
// The user moved the form's window; `topLeft` is its client area's corner.
void Moved(TForm& form, TPoint topLeft);
// The form's window has its size at a new scale: it is placed anew.
void Rescaled(TForm& form);
// The event queue ran empty.
void Idle();
// A screen reader presses `control`.
void ScreenReaderPress(TControl& control);
// The form's window became the active window (`active`), or stopped being it.
void Activated(TForm& form, bool active);

} // namespace WindowEvents
