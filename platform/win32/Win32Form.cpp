#include "Win32Form.h"

#include "Bitmap.h"
#include "DibSection.h"
#include "Form.h"
#include "WideCharacters.h"
#include "Win32WindowSystem.h"
#include "WindowEvents.h"

#include <algorithm>

namespace {

// Prints the child windows of `parent` on `dc`, bottom one first, each at its
// place within the client area whose top-left corner is `origin` on the
// screen, and their children over them.
void printChildren(HWND parent, HDC dc, POINT origin) {
    for (HWND child = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); child;
         child = GetWindow(child, GW_HWNDPREV)) {
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, bounds.left - origin.x, bounds.top - origin.y, nullptr);
        IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        // The window's frame (a text box's border and scroll bars) and its
        // client area.
        SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        RestoreDC(dc, saved);
        if (GetWindow(child, GW_CHILD)) {
            const int clipped = SaveDC(dc);
            IntersectClipRect(dc, bounds.left - origin.x, bounds.top - origin.y,
                              bounds.right - origin.x, bounds.bottom - origin.y);
            printChildren(child, dc, origin);
            RestoreDC(dc, clipped);
        }
    }
}

} // namespace

Win32Form::Win32Form(TForm& form, Win32WindowSystem& system) : Win32ControlWindow(form, system) {
    const HWND handle = CreateWindowExW(exStyle_, Win32WindowSystem::FormClass(), L"", style_,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        throw std::bad_alloc();
    Attach(handle);
    system.AddForm(*this);
}

Win32Form::~Win32Form() {
    System().RemoveForm(*this);
}

TForm& Win32Form::Form() const {
    return static_cast<TForm&>(Control());
}

TForm* Win32Form::FormOf(HWND handle) {
    auto* form = dynamic_cast<Win32Form*>(Win32Window::Of(GetAncestor(handle, GA_ROOT)));
    return form ? &form->Form() : nullptr;
}

// A form that appears is painted whole, its child windows with it, before
// this returns: the first frame is the whole window, not its background
// first and its children at the next turns of the loop.
void Win32Form::SetVisible(bool visible) {
    const bool shown = visible && !IsWindowVisible(Handle());
    if (shown) {
        MakeShownChildren();
        System().RealiseShowing(Handle());
        applyFrameAndPlace();
        if (titleWaits_) {
            SetWindowTextW(Handle(), titleWaits_->c_str());
            titleWaits_.reset();
        }
    }
    ShowWindow(Handle(), visible ? SW_SHOW : SW_HIDE);
    if (!shown)
        return;
    WindowEvents::Shown(Form());
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32Form::SetFrame(TBorderIcons icons, TFormBorderStyle style) {
    const bool sizeable = style == bsSizeable || style == bsSizeToolWin;
    DWORD frame = WS_CLIPCHILDREN | (style == bsNone ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION);
    if (style != bsNone && icons.Contains(biSystemMenu))
        frame |= WS_SYSMENU;
    if (style != bsNone && icons.Contains(biMinimize))
        frame |= WS_MINIMIZEBOX;
    if (sizeable) {
        frame |= WS_THICKFRAME;
        // A single border cannot be resized, so it is never maximised either.
        if (icons.Contains(biMaximize))
            frame |= WS_MAXIMIZEBOX;
    }
    DWORD exFrame = 0;
    if (style == bsDialog)
        exFrame |= WS_EX_DLGMODALFRAME;
    if (style == bsToolWindow || style == bsSizeToolWin)
        exFrame |= WS_EX_TOOLWINDOW;
    style_ = frame;
    exStyle_ = exFrame;
    frameChanged_ = true;
    frameExtent_.reset();
    if (placed_)
        measureFrame();
    if (IsWindowVisible(Handle()))
        applyFrameAndPlace();
}

// The frame's corner at the bounds' corner, as the window systems place a
// window; the client area at their size.
void Win32Form::Place(const TRect& bounds, bool sizeable) {
    sizeable_ = sizeable;
    placed_ = true;
    place_ = bounds;
    measureFrame();
    if (IsWindowVisible(Handle()))
        applyFrameAndPlace();
    else
        placeWaits_ = true;
}

// What the frame adds to a client area's size is the same for any size: it is
// asked of the system once for each style and scale, not at each of the many
// changes of a form's bounds while it is built. The frame is the display's,
// at its dots an inch; the client area is at the scale, zoomed or not.
void Win32Form::measureFrame() {
    if (!frameExtent_)
        frameExtent_ = Win32WindowSystem::FrameExtent(styleShown(), exStyleShown(),
                                                      Win32WindowSystem::DpiOf(Handle()));
    const DeviceScale scale = System().Scale();
    frameSize_ = {scale.ToDevice(place_.Width()) + frameExtent_->x,
                  scale.ToDevice(place_.Height()) + frameExtent_->y};
}

DWORD Win32Form::styleShown() const {
    return fullScreenHost_ ? WS_POPUP | WS_CLIPCHILDREN : style_;
}

DWORD Win32Form::exStyleShown() const {
    return fullScreenHost_ ? 0 : exStyle_;
}

// Its size and place wait for the place the form is given next (centred
// on the screen, or where the system suggests): moved twice at once, the
// window could end where a window manager answers the first move.
void Win32Form::Rescale() {
    frameExtent_.reset();
    measureFrame();
    placeWaits_ = true;
    RescaleChildren();
    InvalidateRect(Handle(), nullptr, FALSE);
}

void Win32Form::SetFullScreen(HWND host) {
    if (host == fullScreenHost_)
        return;
    fullScreenHost_ = host;
    frameChanged_ = true;
    frameExtent_.reset();
    // Owned, it stays in front of the black window.
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(host));
}

void Win32Form::MoveFrameTo(POINT corner) {
    const DeviceScale scale = System().Scale();
    const TPoint logical = scale.FromDevice(TPoint{corner.x, corner.y});
    place_ = Bounds(logical.X, logical.Y, place_.Width(), place_.Height());
    placeWaits_ = false;
    SetWindowPos(Handle(), nullptr, corner.x, corner.y, frameSize_.x, frameSize_.y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring Win32Form::TitleShown() const {
    if (titleWaits_)
        return *titleWaits_;
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(Handle(), title.data(), static_cast<int>(title.size()))));
    return title;
}

// A hidden window only remembers its frame and place, which every change of
// a window with a caption makes the system measure its caption's fonts for:
// they are given to it together, once, when it shows (or is asked for its
// pixels or its place on the screen).
void Win32Form::applyFrameAndPlace() const {
    if (!frameChanged_ && !placeWaits_)
        return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (frameChanged_) {
        const auto visible =
            static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & WS_VISIBLE;
        SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(styleShown() | visible));
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyleShown()));
        flags |= SWP_FRAMECHANGED;
    }
    if (!placed_)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    frameChanged_ = false;
    placeWaits_ = false;
    // In full screen centred over the black window, wherever the form is
    // placed; else with its frame's corner at the place.
    const DeviceScale scale = System().Scale();
    POINT corner{scale.ToDevice(place_.Left), scale.ToDevice(place_.Top)};
    RECT host{};
    if (fullScreenHost_ && GetWindowRect(fullScreenHost_, &host)) {
        const TPoint centred = CentredIn(FromRECT(host), frameSize_.x, frameSize_.y);
        corner = {centred.X, centred.Y};
    }
    SetWindowPos(Handle(), nullptr, corner.x, corner.y, frameSize_.x, frameSize_.y, flags);
}

// A hidden window's title waits for it to show, as its frame does: a window
// being built is given its caption twice (from its description, then by the
// program), each a change of its caption for the system.
void Win32Form::SetTitle(const std::string& title) {
    const std::wstring wide = WideFromCp932(title);
    if (IsWindowVisible(Handle())) {
        SetWindowTextW(Handle(), wide.c_str());
        titleWaits_.reset();
    } else {
        titleWaits_ = wide;
    }
}

TRect Win32Form::FrameBounds() const {
    const DeviceScale scale = System().Scale();
    if (placeWaits_) {
        const TRect size = scale.Covering(Bounds(0, 0, frameSize_.x, frameSize_.y));
        return Bounds(place_.Left, place_.Top, size.Width(), size.Height());
    }
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    return scale.Covering(FromRECT(frame));
}

bool Win32Form::Active() const {
    return GetActiveWindow() == Handle();
}

void Win32Form::Grab(TBitmap& bitmap) {
    // Its child windows and text boxes as they would show.
    MakeShownChildren();
    System().RealiseShowing(Handle());
    applyFrameAndPlace();
    RECT client{};
    GetClientRect(Handle(), &client);
    if (client.right < 1 || client.bottom < 1) {
        bitmap.SetSize(0, 0, pf24bit);
        return;
    }
    DibSection pixels(client.right, client.bottom);
    PaintOn(pixels.Dc());
    POINT origin{0, 0};
    ClientToScreen(Handle(), &origin);
    printChildren(Handle(), pixels.Dc(), origin);
    pixels.CopyTo(bitmap);
}

TPoint Win32Form::FromScreen(TPoint screen) const {
    applyFrameAndPlace();
    return Win32ControlWindow::FromScreen(screen);
}

TPoint Win32Form::ToScreen(TPoint local) const {
    applyFrameAndPlace();
    return Win32ControlWindow::ToScreen(local);
}

LRESULT Win32Form::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The form decides itself whether and how it closes.
        WindowEvents::CloseRequested(Form());
        return 0;
    case WM_GETMINMAXINFO: {
        // The form's size holds, however small; a fixed one is the only size.
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize.x = std::min(limits.ptMinTrackSize.x, frameSize_.x);
        limits.ptMinTrackSize.y = std::min(limits.ptMinTrackSize.y, frameSize_.y);
        if (!sizeable_)
            limits.ptMinTrackSize = limits.ptMaxTrackSize = frameSize_;
        return 0;
    }
    case WM_DPICHANGED:
        System().DisplayChanged(*this, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_MOVE:
        if (!IsIconic(Handle())) {
            const TRect frame = FrameBounds();
            WindowEvents::Moved(Form(), {frame.Left, frame.Top});
        }
        return 0;
    default:
        return Win32ControlWindow::Message(message, wParam, lParam);
    }
}
