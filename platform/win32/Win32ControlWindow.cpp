/*
 * Carries a window's paint and mouse messages to its control through WindowEvents. Message sends
 * painting to paint or PaintOn and pointer messages to mouse, and leaves the rest to Win32Window.
 * Both ways of painting wrap a device context in a GdiSurface at the window system's scale, so the
 * control works in its own pixels while the messages count device pixels. The one state kept
 * between messages is whether the system has been asked to tell when the pointer leaves.
 */
#include "Win32ControlWindow.h"

#include "CodePage.h"
#include "Exception.h"
#include "GdiSurface.h"
#include "PaintBuffer.h"
#include "Win32Keys.h"
#include "Win32WindowSystem.h"
#include "WindowEvents.h"

#include <windowsx.h>

namespace {

// The extra (X) buttons have no TMouseButton here, so their presses and releases reach the control
// with an action but no button.
std::optional<TMouseButton> mouseButton(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return mbLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

// Leaving counts as a move, since the control learns of it from a pointer position outside itself.
// Message uses the empty answer to tell that a message is not the mouse's.
std::optional<MouseAction> mouseAction(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        return MouseAction::Press;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
        return MouseAction::DoubleClick;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
        return MouseAction::Release;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        return MouseAction::Move;
    default:
        return std::nullopt;
    }
}

// The buttons held after the event, as the message gives them.
void addButtons(MouseInput& input, WPARAM keys) {
    if (keys & MK_LBUTTON)
        input.Shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        input.Shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        input.Shift.Include(ssMiddle);
    // Wider than the flags above: with MK_XBUTTON1 alone, Shift gains no button but ButtonsHeld is
    // true.
    input.ButtonsHeld =
        (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0;
}

// Which buttons are down now, as a message's key flags give them.
WPARAM buttonsDown() {
    WPARAM keys = 0;
    // GetAsyncKeyState reads the physical buttons, whereas the MK_ flags mean the logical ones.
    // With the buttons swapped, a held physical right button has to give MK_LBUTTON.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    if (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    return keys;
}

} // namespace

Win32ControlWindow::Win32ControlWindow(TWinControl& control, Win32WindowSystem& system)
    : Win32Window(control, system) {}

HWND Win32ControlWindow::MakeHandle(HWND parent, const RECT& bounds, bool visible) {
    const HWND handle = CreateWindowExW(
        0, Win32WindowSystem::ControlClass(), L"",
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0), bounds.left,
        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        throw Exception("ウィンドウを作成できません"_sjis);
    return handle;
}

LRESULT Win32ControlWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_PRINTCLIENT:
        PaintOn(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // The control paints every pixel it wants painted.
        return 1;
    case WM_MOUSELEAVE: {
        // The system's tracking ends with this message. Cleared here, the flag lets the next
        // WM_MOUSEMOVE ask for it again.
        trackingLeave_ = false;
        // Left for none of the backend's windows, which would tell of the
        // pointer themselves.
        POINT pointer{};
        // WM_MOUSELEAVE brings no key flags, so the buttons are asked of the system instead.
        if (GetCursorPos(&pointer) && !Win32Window::ControlOf(WindowFromPoint(pointer)))
            mouse(message, buttonsDown(), lParam);
        return 0;
    }
    default:
        break;
    }
    if (mouseAction(message) && message != WM_MOUSELEAVE) {
        mouse(message, wParam, lParam);
        // The X button messages are the ones for which Windows expects TRUE once they are handled.
        return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK
                   ? TRUE
                   : 0;
    }
    return Win32Window::Message(message, wParam, lParam);
}

// Through the program's paint buffer, copied to the window at once, so that
// nothing shows half painted.
void Win32ControlWindow::paint() {
    PAINTSTRUCT paintStruct{};
    const HDC dc = BeginPaint(Handle(), &paintStruct);
    const RECT dirty = paintStruct.rcPaint;
    const int width = dirty.right - dirty.left;
    const int height = dirty.bottom - dirty.top;
    // An empty rectangle paints nothing, but EndPaint below still has to close what BeginPaint
    // opened.
    if (dc && width > 0 && height > 0) {
        const DeviceScale scale = System().Scale();
        // The control's pixels that the device pixels to paint touch.
        const TRect area = scale.Covering(FromRECT(dirty));
        PaintBuffer& buffer = System().Buffer();
        if (const HDC memory = buffer.Lend(dc, width, height)) {
            // Gives the buffer back on leaving the block, also when the control's painting throws.
            struct Returned {
                PaintBuffer& buffer;
                ~Returned() { buffer.Release(); }
            } returned{buffer};
            // The buffer is only as large as the dirty rectangle. With that at (100, 40), the
            // shift puts the window's point (100, 40) at the buffer's (0, 0), so the control
            // paints at its usual coordinates.
            SetViewportOrgEx(memory, -dirty.left, -dirty.top, nullptr);
            {
                GdiSurface surface(memory, System().Fonts(), scale);
                WindowEvents::Paint(Control(), surface, area);
            }
            // BitBlt's source point goes through the origin too: left shifted, (0, 0) would not
            // mean the buffer's corner.
            SetViewportOrgEx(memory, 0, 0, nullptr);
            BitBlt(dc, dirty.left, dirty.top, width, height, memory, 0, 0, SRCCOPY);
        } else {
            // Without memory for the buffer, or within another paint,
            // painted straight on the window.
            GdiSurface surface(dc, System().Fonts(), scale);
            WindowEvents::Paint(Control(), surface, area);
        }
    }
    EndPaint(Handle(), &paintStruct);
}

void Win32ControlWindow::PaintOn(HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    // The device context is the caller's, so its clipping is put back at the end. The clip
    // rectangle is relative to the origin the caller has set, which lets a form print a child at
    // its place in a larger picture.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    const DeviceScale scale = System().Scale();
    GdiSurface surface(dc, System().Fonts(), scale);
    WindowEvents::Paint(Control(), surface, scale.Covering(FromRECT(client)));
    RestoreDC(dc, saved);
}

void Win32ControlWindow::mouse(UINT message, WPARAM wParam, LPARAM lParam) {
    MouseInput input;
    // Read without a check: the message must be one that mouseAction knows.
    input.Action = *mouseAction(message);
    if (input.Action != MouseAction::Move)
        input.Button = mouseButton(message);
    // Assigned before addButtons, which adds to this set; the other way round the buttons would be
    // lost.
    input.Shift = Win32Keys::ShiftHeld();
    // The low word only, because the X button messages keep the button's number in the high one.
    addButtons(input, GET_KEYSTATE_WPARAM(wParam));
    const DeviceScale scale = System().Scale();
    if (message == WM_MOUSELEAVE) {
        // Where the pointer went, so that the controls know it left.
        POINT screen{};
        GetCursorPos(&screen);
        input.Screen = scale.FromDevice(TPoint{screen.x, screen.y});
    } else {
        // The message gives signed device pixels within the client area: a drag that goes 5 pixels
        // past the left edge gives -5, not 65531. They are scaled first, as ToScreen takes the
        // control's pixels.
        input.Screen =
            ToScreen(scale.FromDevice(TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    }
    if (message == WM_MOUSEMOVE && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        // If the request fails the flag stays false, and the next move tries again.
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    WindowEvents::Mouse(Control(), input);
}
