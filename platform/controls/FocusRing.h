// The keyboard's focus in one window: the control it is on, moved through
// the window's stops in tab order or to the nearest control in a direction.
// The window is told when the focus moves, to repaint the focus mark.
#pragma once

#include "Event.h"

#include <functional>
#include <vector>

class TControl;
class TWinControl;

enum TFocusDirection { fdLeft, fdUp, fdRight, fdDown };

class FocusRing {
public:
    // `moving` runs before and after each move, to repaint the mark.
    FocusRing(TWinControl& window, std::function<void()> moving)
        : window_(window), moving_(std::move(moving)) {}

    TControl* Focus() const { return focus_; }
    void SetFocus(TControl* control);
    // To the next showing stop in tab order (the previous one when not
    // `forward`), round from the last to the first; the first (last) when
    // there is no focus.
    void Next(bool forward);
    // To the control of `among` whose centre is nearest in `direction` from
    // the focused control's, weighing distance across the direction double;
    // to the first showing one when the focus is on none of them. It stays
    // where it is when none lies that way.
    void Nearest(TFocusDirection direction, const std::vector<TControl*>& among);
    // `control` leaves the window: destroyed, or moved out of it.
    void Leaving(TControl* control);

private:
    std::vector<TControl*> stops() const;

    TWinControl& window_;
    std::function<void()> moving_;
    TControl* focus_ = nullptr;
};
