// TPressTracked: a picture control whose mouse events drive its press state
// (see PressState.h).
#pragma once

#include "PressState.h"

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
    const TPressState& Press() const { return press_; }

protected:
    // Asked at every event, so a change during a press takes effect at once.
    virtual TPressHiding PressHiding() const { return TPressHiding::OnCrossing; }

private:
    TPressState press_;
};
