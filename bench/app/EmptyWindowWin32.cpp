// What any Win32 program pays before it draws a picture: one window with a
// caption whose client area is 600 x 420, centred on the screen with its
// frame as koma centres its windows, filled with its class's brush (blue,
// 0x336699) and nothing else. Measured beside koma.exe and bare_viewer.exe,
// it tells how much of their start-up and memory is Wine's own.
//
//   empty_window.exe
#include "Win32Window.h"

#include <windows.h>

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return runWindow(instance, L"empty_window", windowProcedure,
                     CreateSolidBrush(RGB(0x33, 0x66, 0x99)), std::nullopt, show);
}
