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
class TButtonPress {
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

// A picture control on `Base` (a TControl): its three mouse overrides hand the
// events to its press state. Presses and moves go to the base first, so that
// OnMouseDown and OnMouseMove fire for every one; a release goes to the press
// state alone, which fires OnMouseUp by its own rules, not for every release.
template <class Base>
class TPressTracked : public Base {
public:
    using Base::Base;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        Base::MouseDown(button, shift, x, y);
        press_.MouseDown(*this, button, PressHiding());
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        Base::MouseMove(shift, x, y);
        press_.MouseMove(*this, x, y, PressHiding());
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        press_.MouseUp(*this, button, shift, x, y, PressHiding(), this->OnMouseUp);
    }

    // The press state, for those who need to know (FPressed, FInMouseUp,
    // FHidden).
    const TButtonPress& Press() const { return press_; }

protected:
    // Asked at every event, so a change during a press takes effect at once.
    virtual TPressHiding PressHiding() const { return TPressHiding::OnCrossing; }

private:
    TButtonPress press_;
};
