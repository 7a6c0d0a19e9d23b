#include "PressTracking.h"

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

} // namespace

void FireMouseUpGuarded(TControl& control, bool& inMouseUp, const TMouseEvent& onMouseUp,
                        TMouseButton button, TShiftState shift, int x, int y) {
    const FlagGuard guard(inMouseUp);
    if (onMouseUp)
        onMouseUp(&control, button, shift, x, y);
    // The handler's repaints and the like happen before the next press counts.
    if (Application)
        Application->ProcessMessages();
}

void TButtonPress::MouseDown(TControl& button, TMouseButton which) {
    if (which != mbLeft || FInMouseUp)
        return;
    FPressed = true;
    button.Hide();
    FHidden = true;
}

void TButtonPress::MouseMove(TControl& button, int x, int y) {
    if (!FPressed)
        return;
    const bool inside = InsidePress(button, x, y);
    if (!inside && FHidden) {
        button.Show();
        FHidden = false;
    } else if (inside && !FHidden) {
        button.Hide();
        FHidden = true;
    }
}

void TButtonPress::MouseUp(TControl& button, TMouseButton which, TShiftState shift, int x, int y,
                           const TMouseEvent& onMouseUp) {
    if (which != mbLeft || !FPressed)
        return;
    FPressed = false;
    if (!InsidePress(button, x, y)) {
        FHidden = false; // the move that took the pointer out has shown it
        return;
    }
    button.Show();
    FHidden = false;
    FireMouseUpGuarded(button, FInMouseUp, onMouseUp, which, shift, x, y);
}
