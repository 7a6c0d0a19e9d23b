// The press behaviour of the picture controls. A left press hides the control
// (what lies beneath shows in its place); while the left button is held the
// control is hidden whenever the pointer is inside it and shown whenever it is
// outside; a left release inside shows it again and fires OnMouseUp, after
// which the messages waiting are processed before another press is taken.
// "Inside" includes the right and bottom edges: 0 <= x <= width, 0 <= y <=
// height.
#pragma once

#include "Control.h"

// True when (x, y) is inside `control` by the press rule.
inline bool InsidePress(const TControl& control, int x, int y) {
    return x >= 0 && x <= control.Width() && y >= 0 && y <= control.Height();
}

// Fires `onMouseUp` for `control` with `inMouseUp` set, then processes the
// waiting messages; `inMouseUp` is cleared however the handler ends.
void FireMouseUpGuarded(TControl& control, bool& inMouseUp, const TMouseEvent& onMouseUp,
                        TMouseButton button, TShiftState shift, int x, int y);

// The press state of the picture buttons (TTechButton, TCmprsBtn): a press in
// progress, the guard while OnMouseUp runs, and whether the press hid the
// button. The buttons call it after the platform's own mouse handling.
class TButtonPress {
public:
    void MouseDown(TControl& button, TMouseButton which);
    void MouseMove(TControl& button, int x, int y);
    // Fires `onMouseUp` for a left release inside that ends a press.
    void MouseUp(TControl& button, TMouseButton which, TShiftState shift, int x, int y,
                 const TMouseEvent& onMouseUp);

    bool FPressed = false;
    bool FInMouseUp = false;
    bool FHidden = false;
};
