/*
 * Keeps one flag for the whole program, set by keys and cleared by mouse presses, and works out
 * and paints the ring that marks the focused control.
 */
#include "FocusMark.h"

#include "Canvas.h"
#include "Control.h"

#include <utility>

namespace FocusMark {

namespace {

bool keyboardInUse = false;

} // namespace

bool KeyboardInUse() {
    return keyboardInUse;
}

bool KeyPressed() {
    // exchange gives the old value, so the result is true only for the key that switches the flag
    // on.
    return !std::exchange(keyboardInUse, true);
}

bool MousePressed() {
    return std::exchange(keyboardInUse, false);
}

TRect Ring(const TControl& control) {
    const TRect bounds = control.BoundsRect();
    // A control at (10, 10) to (50, 30) gets the ring (7, 7) to (53, 33).
    return {bounds.Left - 3, bounds.Top - 3, bounds.Right + 3, bounds.Bottom + 3};
}

void Paint(TCanvas& canvas, const TRect& ring) {
    constexpr TColor gold = 0x00D7FF;
    const auto frame = [&canvas](const TRect& r, TColor color) {
        canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
        canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
        canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
        canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
    };
    // Three nested frames, each one pixel thick, fill the margin of 3 that Ring adds and leave the
    // control's own pixels alone.
    frame(ring, clBlack);
    frame({ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1}, gold);
    frame({ring.Left + 2, ring.Top + 2, ring.Right - 2, ring.Bottom - 2}, clBlack);
}

} // namespace FocusMark
