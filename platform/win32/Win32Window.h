// A control's window as an HWND: what every window of the Win32 backend does
// for its control, whatever the window is (a plain child window, a form's
// top-level window, a subclassed EDIT control). The HWND is bound to this
// object, so that messages, the pointer's checks and the keys find the
// control from the HWND.
//
// A child window's HWND is made only when it is needed: when the window
// shows (its top-level window shows, or it is shown in a parent that shows),
// or is asked for its HWND or its place on the screen. Until then the object
// holds its parent, bounds and visibility, and the HWND is made with them at
// once, in its parent: each window of a form being built costs one
// CreateWindowEx when the form shows, not a window parked, moved into its
// parent and placed again at each property, and a window that never shows,
// or shows only under a sibling that covers it whole, costs none until it
// could be seen. A child without a parent is made in the system's parking
// window. Siblings stack in the order they got their parent, the last on top.
//
// A subclass makes the HWND (MakeHandle; a top-level one makes its own at
// once) and hands it to Attach; from then on the window's messages come to
// Message, and what it leaves goes to Default: the window class's own
// procedure. The object owns the HWND and destroys it with itself; an HWND the
// system destroys first (with a parent) only leaves the object without one.
#pragma once

#include "Win32Api.h"
#include "WindowSystem.h"

#include <optional>
#include <vector>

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
    // The HWND of a window made by this backend, made now if it has none.
    static HWND HandleOf(const NativeWindow& window);

    // The HWND, or null while none has been made.
    HWND Handle() const { return handle_; }
    // The HWND, made now (and its parent's) if it has none; throws
    // Exception when the system cannot make it.
    HWND EnsureHandle();
    // Makes the HWNDs of the children that show when this window does, and
    // theirs.
    void MakeShownChildren();
    TWinControl& Control() const { return control_; }
    Win32WindowSystem& System() const { return system_; }

    // Without a parent a child window made already waits, hidden, in the
    // parking window.
    void SetParent(NativeWindow* parent) override;
    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    bool Visible() const override;
    void Invalidate(const std::optional<TRect>& area) override;
    void Repaint(const std::optional<TRect>& area) override;
    // Shown whenever the pointer is over the window's client area; the
    // default cursor leaves it to the window class.
    void SetCursor(TCursor cursor) override;
    // The platform's pixels of the screen are its device pixels over the
    // scale, and those of a window lie from the screen's pixel its client
    // area begins in: a point maps the same way there and back.
    TPoint FromScreen(TPoint screen) const override;
    TPoint ToScreen(TPoint local) const override;

    // Takes the system's scale: the HWND sized and placed anew, and its
    // children's.
    virtual void Rescale();

protected:
    void RescaleChildren();
    // The bounds in the parent's pixels, as Place or SetBounds gave them.
    const TRect& BoundsGiven() const { return bounds_; }
    // Makes the HWND of a child window: a child of `parent` at `bounds`,
    // shown when `visible`. Throws Exception when the system cannot make it.
    // A top-level window, made with its object, is never asked.
    virtual HWND MakeHandle(HWND parent, const RECT& bounds, bool visible) = 0;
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

    // Makes the HWND in the parent's (or the parking window) and puts it in
    // its place among its siblings.
    void makeInParent();
    // Whether the HWND shows; the parent's.
    bool shows() const;
    bool parentShows() const;

    TWinControl& control_;
    Win32WindowSystem& system_;
    HWND handle_ = nullptr;
    WNDPROC classProcedure_ = nullptr; // of a subclassed window; else DefWindowProcW
    TCursor cursor_ = crDefault;
    Win32Window* parent_ = nullptr;      // none for a top-level window or one left without
    std::vector<Win32Window*> children_; // the bottom one first
    TRect bounds_;
    bool visible_ = false;
};

// A rectangle of the platform's as Windows' RECT, and back.
RECT ToRECT(const TRect& rect);
TRect FromRECT(const RECT& rect);
