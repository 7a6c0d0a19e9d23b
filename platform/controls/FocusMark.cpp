#include "FocusMark.h"

#include "Canvas.h"
#include "Control.h"
#include "WinControl.h"

#include <algorithm>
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

// Further outside the parent than the ring is wide, an edge shows nothing:
// it stops there, so that the ring of a control placed near the ends of int,
// the strips it is painted in and the area repainted for it keep ordinary
// numbers. Whatever shows of the ring shows as it would unstopped.
TRect Ring(const TControl& control) {
    constexpr long long width = 3;
    const TRect bounds = control.BoundsRect();
    const TRect area = control.Parent() ? control.Parent()->ClientRect() : bounds;
    const auto edge = [](int from, long long by, int low, int high) {
        return ClampedToInt(std::clamp(from + by, low - width, high + width));
    };
    return {edge(bounds.Left, -width, area.Left, area.Right),
            edge(bounds.Top, -width, area.Top, area.Bottom),
            edge(bounds.Right, width, area.Left, area.Right),
            edge(bounds.Bottom, width, area.Top, area.Bottom)};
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
