#include "Win32Window.h"

#include "Win32WindowSystem.h"

namespace {

LPCWSTR systemCursor(TCursor cursor) {
    switch (cursor) {
    case crHandPoint:
        return IDC_HAND;
    case crIBeam:
        return IDC_IBEAM;
    case crCross:
        return IDC_CROSS;
    case crHourGlass:
        return IDC_WAIT;
    default:
        return IDC_ARROW;
    }
}

} // namespace

RECT ToRECT(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

TRect FromRECT(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

Win32Window::Win32Window(TWinControl& control, Win32WindowSystem& system)
    : control_(control), system_(system) {}

Win32Window::~Win32Window() {
    if (!handle_)
        return;
    // Destroyed from here on without this object: the HWND forgets it first.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    if (classProcedure_)
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
    DestroyWindow(handle_);
}

Win32Window* Win32Window::Of(HWND handle) {
    if (!handle)
        return nullptr;
    DWORD process = 0;
    // Another process's window holds its own user data.
    GetWindowThreadProcessId(handle, &process);
    if (process != GetCurrentProcessId())
        return nullptr;
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

TWinControl* Win32Window::ControlOf(HWND handle) {
    for (; handle; handle = GetAncestor(handle, GA_PARENT))
        if (Win32Window* window = Of(handle))
            return &window->Control();
    return nullptr;
}

HWND Win32Window::HandleOf(const NativeWindow& window) {
    return dynamic_cast<const Win32Window&>(window).Handle();
}

void Win32Window::Attach(HWND handle) {
    handle_ = handle;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle_, GWLP_WNDPROC));
    if (current != &Procedure) {
        classProcedure_ = current;
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    }
}

LRESULT CALLBACK Win32Window::Procedure(HWND handle, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
    Win32Window* window = Of(handle);
    if (!window)
        return DefWindowProcW(handle, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed by the system with a parent: the object stays, without it.
        const LRESULT result = window->Default(message, wParam, lParam);
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        window->handle_ = nullptr;
        return result;
    }
    return window->Message(message, wParam, lParam);
}

LRESULT Win32Window::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC ||
        (message == WM_COMMAND && lParam != 0))
        if (Win32Window* child = Of(reinterpret_cast<HWND>(lParam)); child && child != this)
            if (const std::optional<LRESULT> answer = child->Reflected(message, wParam, lParam))
                return *answer;
    if (message == WM_SETCURSOR && cursor_ != crDefault &&
        reinterpret_cast<HWND>(wParam) == handle_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursorW(nullptr, systemCursor(cursor_)));
        return TRUE;
    }
    return Default(message, wParam, lParam);
}

std::optional<LRESULT> Win32Window::Reflected(UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

LRESULT Win32Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (classProcedure_)
        return CallWindowProcW(classProcedure_, handle_, message, wParam, lParam);
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void Win32Window::SetParent(NativeWindow* parent) {
    ::SetParent(handle_, parent ? HandleOf(*parent) : system_.Parking());
}

void Win32Window::SetBounds(const TRect& bounds) {
    SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetVisible(bool visible) {
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
    // Text boxes in it that changed their style meanwhile take it now.
    if (visible)
        system_.RealiseShowing(nullptr);
}

bool Win32Window::Visible() const {
    return handle_ && IsWindowVisible(handle_);
}

// A window that does not show is painted whole when it appears: nothing is
// asked of the system for it before.
void Win32Window::Invalidate(const std::optional<TRect>& area) {
    if (!Visible())
        return;
    if (area) {
        const RECT rect = ToRECT(*area);
        InvalidateRect(handle_, &rect, FALSE);
    } else {
        InvalidateRect(handle_, nullptr, FALSE);
    }
}

void Win32Window::Repaint(const std::optional<TRect>& area) {
    if (!Visible())
        return;
    const RECT rect = area ? ToRECT(*area) : RECT{};
    RedrawWindow(handle_, area ? &rect : nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // On the screen now, not after what the program does next.
    system_.ShowPainted();
}

void Win32Window::SetCursor(TCursor cursor) {
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    // Windows asks for the cursor before the move that changed it: shown now
    // when the pointer is over the window.
    POINT pointer{};
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == handle_)
        SendMessageW(handle_, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

TPoint Win32Window::FromScreen(TPoint screen) const {
    POINT point{screen.X, screen.Y};
    ScreenToClient(handle_, &point);
    return {point.x, point.y};
}

TPoint Win32Window::ToScreen(TPoint local) const {
    POINT point{local.X, local.Y};
    ClientToScreen(handle_, &point);
    return {point.x, point.y};
}
