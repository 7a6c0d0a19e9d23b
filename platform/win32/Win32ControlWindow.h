// The window of a windowed control on Windows, of the backend's own class:
// it hands painting and the mouse to the controls through WindowEvents. A
// form's top-level window is one too (Win32Form).
#pragma once

#include "Win32Window.h"

class Win32ControlWindow : public Win32Window {
public:
    // A child window, hidden in the parking window until it has a parent.
    Win32ControlWindow(TWinControl& control, Win32WindowSystem& system);

    // Paints the whole client area on `dc`, as it paints now.
    void PaintOn(HDC dc);

protected:
    // For a top-level window, which makes its own HWND.
    struct HandleGivenLater {};
    Win32ControlWindow(TWinControl& control, Win32WindowSystem& system, HandleGivenLater);

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void mouse(UINT message, WPARAM wParam, LPARAM lParam);

    bool trackingLeave_ = false;
};
