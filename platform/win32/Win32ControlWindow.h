// The window of a windowed control on Windows, of the backend's own class:
// it hands painting and the mouse to the controls through WindowEvents. A
// form's top-level window is one too (Win32Form).
#pragma once

#include "Win32Window.h"

class Win32ControlWindow : public Win32Window {
public:
    // A child window; its HWND is made when it is needed.
    Win32ControlWindow(TWinControl& control, Win32WindowSystem& system);

    // Paints the whole client area on `dc`, as it paints now.
    void PaintOn(HDC dc);

protected:
    HWND MakeHandle(HWND parent, const RECT& bounds, bool visible) override;
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void mouse(UINT message, WPARAM wParam, LPARAM lParam);

    bool trackingLeave_ = false;
};
