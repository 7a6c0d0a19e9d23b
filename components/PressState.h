// The press behaviour of the picture controls (TTechButton, TCmprsBtn,
// TTechPanel). A left press may hide the control (what lies beneath shows in
// its place); while the left button is held the hiding follows the pointer;
// a left release inside shows it again and fires OnMouseUp, after which the
// messages waiting are processed before another press is taken. "Inside"
// includes the right and bottom edges: 0 <= x <= width, 0 <= y <= height.
#pragma once

#include "Control.h"

// How a press shows in the control's visibility.
enum class TPressHiding {
    // Visibility is left alone (a panel with DoVisibleChange off).
    Never,
    // Hidden by the press, then shown or hidden again only when the pointer
    // crosses the edge (the buttons). What the press did last is what counts,
    // so a button shown by someone else during the press stays shown until
    // the pointer goes out and comes back.
    OnCrossing,
    // Hidden by the press, then on every move hidden inside and shown outside,
    // whatever its visibility was (a panel with DoVisibleChange on).
    EveryMove,
};

// The press state of one picture control: a press in progress, the guard
// while OnMouseUp runs, and whether the press hid the control. The control
// calls it after the platform's own mouse handling.
class TPressState {
public:
    void MouseDown(TControl& control, TMouseButton which, TPressHiding hiding);
    void MouseMove(TControl& control, int x, int y, TPressHiding hiding);
    // Fires `onMouseUp` for a left release inside that ends a press;
    // `FInMouseUp` is cleared however the handler ends.
    void MouseUp(TControl& control, TMouseButton which, TShiftState shift, int x, int y,
                 TPressHiding hiding, const TMouseEvent& onMouseUp);

    bool FPressed = false;
    bool FInMouseUp = false;
    bool FHidden = false;
};
