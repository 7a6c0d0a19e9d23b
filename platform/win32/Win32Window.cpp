#include "Win32Window.h"

#include "Win32Accessible.h"
#include "Win32WindowSystem.h"
#include "WindowEvents.h"

#include <algorithm>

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

// Whether `inner` lies wholly in `outer`.
bool lies(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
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
    Win32Window* const parent = parent_;
    if (parent)
        std::erase(parent->children_, this);
    // Children left here lose their HWNDs with this one's.
    for (Win32Window* child : children_)
        child->parent_ = nullptr;
    if (handle_) {
        system_.CaptureLost(handle_);
        // Destroyed from here on without this object: the HWND forgets it first.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        if (classProcedure_)
            SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
        DestroyWindow(handle_);
    }
    // What it covered shows now; a window that cannot be made is an error of
    // the window system's, told as one.
    if (parent && parent->shows())
        WindowEvents::Enter([parent] { parent->MakeShownChildren(); });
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
    return const_cast<Win32Window&>(dynamic_cast<const Win32Window&>(window)).EnsureHandle();
}

HWND Win32Window::EnsureHandle() {
    if (!handle_)
        makeInParent();
    return handle_;
}

void Win32Window::makeInParent() {
    const HWND parent = parent_ ? parent_->EnsureHandle() : system_.Parking();
    Attach(MakeHandle(parent, ToRECT(system_.Scale().ToDevice(bounds_)), visible_ && parent_));
    if (!parent_)
        return;
    // Made below its siblings, which is its place unless one below it in the
    // order has an HWND already.
    const auto& siblings = parent_->children_;
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (std::none_of(siblings.begin(), self,
                     [](const Win32Window* below) { return below->handle_; }))
        return;
    const auto above = std::find_if(self + 1, siblings.end(),
                                    [](const Win32Window* sibling) { return sibling->handle_; });
    SetWindowPos(handle_, above != siblings.end() ? (*above)->handle_ : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The top child first: each HWND made goes below those made before it. A
// child wholly under a sibling above it that shows could not be seen, and is
// made when that sibling no longer covers it.
void Win32Window::MakeShownChildren() {
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        if (!(*child)->visible_)
            continue;
        const TRect& bounds = (*child)->bounds_;
        const auto covers = [&bounds](const Win32Window* above) {
            return above->handle_ && above->visible_ && lies(bounds, above->bounds_);
        };
        if (!(*child)->handle_ && std::any_of(children_.rbegin(), child, covers))
            continue;
        (*child)->EnsureHandle();
        (*child)->MakeShownChildren();
    }
}

bool Win32Window::shows() const {
    return handle_ && IsWindowVisible(handle_);
}

bool Win32Window::parentShows() const {
    return parent_ && parent_->shows();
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
    if (message == WM_CAPTURECHANGED)
        system_.CaptureLost(handle_);
    if (message == WM_GETOBJECT) {
        std::optional<LRESULT> answer;
        WindowEvents::Enter([this, wParam, lParam, &answer] {
            answer = Win32Accessible::Answer(control_, wParam, lParam);
        });
        if (answer)
            return *answer;
    }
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
    auto* given = parent ? &dynamic_cast<Win32Window&>(*parent) : nullptr;
    if (given == parent_)
        return;
    Win32Window* const previous = parent_;
    if (previous)
        std::erase(previous->children_, this);
    parent_ = given;
    if (parent_)
        parent_->children_.push_back(this);
    // A window made already moves, on top of its new siblings.
    if (handle_)
        ::SetParent(handle_, parent_ ? parent_->EnsureHandle() : system_.Parking());
    // What it covered shows, and so does the window in its new parent.
    if (previous && previous->shows())
        previous->MakeShownChildren();
    if (parentShows())
        parent_->MakeShownChildren();
}

void Win32Window::SetBounds(const TRect& bounds) {
    if (bounds == bounds_)
        return;
    bounds_ = bounds;
    if (handle_) {
        const TRect device = system_.Scale().ToDevice(bounds);
        SetWindowPos(handle_, nullptr, device.Left, device.Top, device.Width(), device.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Moved, it may cover less, or no longer be covered.
    if (parentShows())
        parent_->MakeShownChildren();
}

void Win32Window::SetVisible(bool visible) {
    visible_ = visible;
    if (handle_ && ((GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0) != visible)
        ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
    // What shows now, or is no longer covered by it, is made.
    if (parentShows())
        parent_->MakeShownChildren();
    // Text boxes in it that changed their style meanwhile take it now.
    if (visible)
        system_.RealiseShowing(nullptr);
}

// A window that shows but is covered has no HWND yet: it shows as its parent
// does.
bool Win32Window::Visible() const {
    if (handle_)
        return IsWindowVisible(handle_) != FALSE;
    return visible_ && parent_ && parent_->Visible();
}

// A window that does not show is painted whole when it appears: nothing is
// asked of the system for it before.
void Win32Window::Invalidate(const std::optional<TRect>& area) {
    if (!shows())
        return;
    if (area) {
        const RECT rect = ToRECT(system_.Scale().ToDevice(*area));
        InvalidateRect(handle_, &rect, FALSE);
    } else {
        InvalidateRect(handle_, nullptr, FALSE);
    }
}

void Win32Window::Repaint(const std::optional<TRect>& area) {
    if (!shows())
        return;
    const RECT rect = area ? ToRECT(system_.Scale().ToDevice(*area)) : RECT{};
    RedrawWindow(handle_, area ? &rect : nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // On the screen now, not after what the program does next.
    system_.ShowPainted();
}

void Win32Window::SetCursor(TCursor cursor) {
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    if (!handle_)
        return;
    // Windows asks for the cursor before the move that changed it: shown now
    // when the pointer is over the window.
    POINT pointer{};
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == handle_)
        SendMessageW(handle_, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// Asked where it lies, a window is made: the system knows its place.
TPoint Win32Window::FromScreen(TPoint screen) const {
    const TPoint origin = ToScreen({0, 0});
    return {screen.X - origin.X, screen.Y - origin.Y};
}

TPoint Win32Window::ToScreen(TPoint local) const {
    POINT origin{0, 0};
    ClientToScreen(const_cast<Win32Window*>(this)->EnsureHandle(), &origin);
    const TPoint corner = system_.Scale().FromDevice(TPoint{origin.x, origin.y});
    return {corner.X + local.X, corner.Y + local.Y};
}

void Win32Window::Rescale() {
    if (handle_) {
        const TRect device = system_.Scale().ToDevice(bounds_);
        SetWindowPos(handle_, nullptr, device.Left, device.Top, device.Width(), device.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RescaleChildren();
}

void Win32Window::RescaleChildren() {
    for (Win32Window* child : children_)
        child->Rescale();
}
