#include "FocusRing.h"

#include "Accessibility.h"
#include "WinControl.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

void FocusRing::SetFocus(TControl* control) {
    if (control == focus_)
        return;
    // The callback finds the mark through the current focus, so it runs once for the old control
    // and once for the new.
    moving_();
    focus_ = control;
    moving_();
    if (focus_)
        Accessibility::FocusChanged(*focus_);
}

void FocusRing::Next(bool forward) {
    std::vector<TControl*> all = stops();
    if (all.empty())
        return;
    if (!forward)
        std::reverse(all.begin(), all.end());
    auto next = std::find(all.begin(), all.end(), focus_);
    // With stops A, B, C, going forward from C wraps to A. A focus on no stop also starts at the
    // front.
    next = next == all.end() || next + 1 == all.end() ? all.begin() : next + 1;
    SetFocus(*next);
}

void FocusRing::Nearest(TFocusDirection direction, const std::vector<TControl*>& among) {
    const auto showing = [](const TControl* control) { return control->Showing(); };
    if (std::find(among.begin(), among.end(), focus_) == among.end()) {
        if (const auto first = std::find_if(among.begin(), among.end(), showing);
            first != among.end())
            SetFocus(*first);
        return;
    }
    // In 64 bits: controls lie anywhere in the range of int, so the
    // distances between them reach beyond it.
    struct Centre {
        long long X, Y;
    };
    const auto centre = [](const TControl& control) {
        const TRect bounds = control.BoundsRect();
        return Centre{bounds.Left + bounds.Width() / 2LL, bounds.Top + bounds.Height() / 2LL};
    };
    const Centre from = centre(*focus_);
    // One step in the direction, in the order of TFocusDirection.
    constexpr Centre steps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const Centre step = steps[direction];
    TControl* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (TControl* control : among) {
        if (control == focus_ || !showing(control))
            continue;
        const Centre to = centre(*control);
        const long long along = step.X * (to.X - from.X) + step.Y * (to.Y - from.Y);
        const long long across = step.Y * (to.X - from.X) + step.X * (to.Y - from.Y);
        const long long distance = along + 2 * std::abs(across);
        if (along > 0 && distance < best) {
            best = distance;
            nearest = control;
        }
    }
    if (nearest)
        SetFocus(nearest);
}

void FocusRing::Leaving(TControl* control) {
    if (control == focus_)
        focus_ = nullptr;
}

// Every stop of the window in creation order, then sorted by tab order.
std::vector<TControl*> FocusRing::stops() const {
    std::vector<TControl*> all;
    for (int i = 0; i < window_.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(window_.Components(i));
            control && control->TabStop() && control->Showing())
            all.push_back(control);
    // The stable sort keeps controls of equal tab order in creation order.
    std::stable_sort(all.begin(), all.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return all;
}
