// A control's window as an HWND: what every window of the Win32 backend does
// for its control, whatever the window is (a plain child window, a form's
// top-level window, a subclassed EDIT control). The HWND is bound to this
// object, so that messages, the pointer's checks and the keys find the
// control from the HWND.
//
// A subclass makes the HWND (hidden, as a child of the system's parking
// window unless it is a top-level one) and hands it to Attach; from then on
// the window's messages come to Message, and what it leaves goes to Default:
// the window class's own procedure. The object owns the HWND and destroys it
// with itself; an HWND the system destroys first (with a parent) only leaves
// the object without one.
#pragma once

#include "Win32Api.h"
#include "WindowSystem.h"

#include <optional>

class Win32WindowSystem;

class Win32Window : public virtual NativeWindow {
public:
    Win32Window(TWinControl& control, Win32WindowSystem& system);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // The window bound to `handle`, or null.
    static Win32Window* Of(HWND handle);
    // The control whose window `handle`, or the nearest window above it, is.
    static TWinControl* ControlOf(HWND handle);
    // The HWND of a window made by this backend.
    static HWND HandleOf(const NativeWindow& window);

    HWND Handle() const { return handle_; }
    TWinControl& Control() const { return control_; }
    Win32WindowSystem& System() const { return system_; }

    // Without a parent a child window waits, hidden, in the parking window.
    void SetParent(NativeWindow* parent) override;
    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    bool Visible() const override;
    void Invalidate(const std::optional<TRect>& area) override;
    void Repaint(const std::optional<TRect>& area) override;
    // Shown whenever the pointer is over the window's client area; the
    // default cursor leaves it to the window class.
    void SetCursor(TCursor cursor) override;
    TPoint FromScreen(TPoint screen) const override;
    TPoint ToScreen(TPoint local) const override;

protected:
    // Binds `handle`, made by the subclass, to this window. A window of a
    // class of the system's (EDIT) is subclassed, its procedure kept for
    // Default.
    void Attach(HWND handle);
    // A message to the window; what it does not handle it hands to Default.
    // Those the system sends a parent about a child window (WM_CTLCOLOREDIT,
    // WM_CTLCOLORSTATIC, WM_COMMAND from a child) go to the child's
    // Reflected first.
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    // A message about this window sent to its parent: the brush of an EDIT's
    // background, say. The window's answer, or none to leave it to the
    // parent's window class.
    virtual std::optional<LRESULT> Reflected(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;

    TWinControl& control_;
    Win32WindowSystem& system_;
    HWND handle_ = nullptr;
    WNDPROC classProcedure_ = nullptr; // of a subclassed window; else DefWindowProcW
    TCursor cursor_ = crDefault;
};

// A rectangle of the platform's as Windows' RECT, and back.
RECT ToRECT(const TRect& rect);
TRect FromRECT(const RECT& rect);
