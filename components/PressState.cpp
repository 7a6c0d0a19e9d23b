#include "PressState.h"

#include "Application.h"

namespace {

// Clears a flag when it goes, however the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

bool insidePress(const TControl& control, int x, int y) {
    return x >= 0 && x <= control.Width() && y >= 0 && y <= control.Height();
}

} // namespace

void TPressState::MouseDown(TControl& control, TMouseButton which, TPressHiding hiding) {
    if (which != mbLeft || FInMouseUp)
        return;
    FPressed = true;
    if (hiding == TPressHiding::Never)
        return;
    control.Hide();
    FHidden = true;
}

void TPressState::MouseMove(TControl& control, int x, int y, TPressHiding hiding) {
    if (!FPressed || hiding == TPressHiding::Never)
        return;
    const bool inside = insidePress(control, x, y);
    const bool hidden = hiding == TPressHiding::EveryMove ? !control.Visible() : FHidden;
    if (inside == hidden)
        return;
    control.SetVisible(!inside);
    FHidden = inside;
}

void TPressState::MouseUp(TControl& control, TMouseButton which, TShiftState shift, int x, int y,
                          TPressHiding hiding, const TMouseEvent& onMouseUp) {
    if (which != mbLeft || !FPressed)
        return;
    FPressed = false;
    FHidden = false; // outside, the move that took the pointer out has shown it
    if (!insidePress(control, x, y))
        return;
    if (hiding != TPressHiding::Never)
        control.Show();
    const FlagGuard guard(FInMouseUp);
    if (onMouseUp)
        onMouseUp(&control, which, shift, x, y);
    // The handler's repaints and the like happen before the next press counts.
    if (Application)
        Application->ProcessMessages();
}
