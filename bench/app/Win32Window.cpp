/*
 * Opens one window of a fixed client size and pumps its messages until WM_QUIT. `procedure` has to
 * call PostQuitMessage when the window goes, or the loop keeps waiting.
 */
#include "Win32Window.h"

#include <algorithm>

namespace {

constexpr int clientWidth = 600;
constexpr int clientHeight = 420;
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

} // namespace

int runWindow(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH background,
              std::optional<POINT> clientAt, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);

    RECT frame{0, 0, clientWidth, clientHeight};
    // Grows the client rectangle to the outer one, so left and top turn negative.
    AdjustWindowRect(&frame, windowStyle, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred with the frame, raised to 0 if negative.
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    if (clientAt) {
        // Adding the negative offsets moves the frame out: a client corner at (100, 100) with
        // offsets of -3 and -26 puts the window at (97, 74).
        x = clientAt->x + frame.left;
        y = clientAt->y + frame.top;
    }
    const HWND window = CreateWindowW(name, name, windowStyle, x, y, width, height, nullptr,
                                      nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
