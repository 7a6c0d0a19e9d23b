// The top-level window of a form on Windows: its frame from the border icons
// and style, its place with the frame's top-left corner at the form's
// bounds and its client area at their size, the close box handed to the form,
// and its pixels for the previews.
#pragma once

#include "Win32ControlWindow.h"

#include <optional>
#include <string>

class TForm;

class Win32Form : public Win32ControlWindow, public NativeForm {
public:
    Win32Form(TForm& form, Win32WindowSystem& system);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    TForm& Form() const;
    // The form whose top-level window `handle` is or lies in.
    static TForm* FormOf(HWND handle);

    // A top-level window stays one.
    void SetParent(NativeWindow*) override {}
    void SetBounds(const TRect& bounds) override { Place(bounds, sizeable_); }
    // Shown and activated, and painted with its child windows; the form
    // hears that it shows.
    void SetVisible(bool visible) override;

    void SetFrame(TBorderIcons icons, TFormBorderStyle style) override;
    void Place(const TRect& bounds, bool sizeable) override;
    void SetTitle(const std::string& title) override;
    TRect FrameBounds() const override;
    bool Active() const override;
    TPoint FromScreen(TPoint screen) const override;
    TPoint ToScreen(TPoint local) const override;
    // The client area as the window and its children paint it now, hidden or
    // not, each child window printed over its parent.
    void Grab(TBitmap& bitmap) override;

    // Sized and placed anew at the system's scale, its frame measured at
    // its display's dots an inch, with its child windows.
    void Rescale() override;
    // Without its frame, owned by the full-screen window `host` and centred
    // over it; or, without one, a window with its frame again.
    void SetFullScreen(HWND host);
    // The window with its frame moved to `corner`, in device pixels.
    void MoveFrameTo(POINT corner);
    // The title as it shows, or will once the window shows.
    std::wstring TitleShown() const;

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The size of the window with its frame for the client area of place_.
    void measureFrame();
    // Gives the window the frame and place it waits for.
    void applyFrameAndPlace() const;
    // The frame as it shows: none in full screen.
    DWORD styleShown() const;
    DWORD exStyleShown() const;

    // Its child windows paint themselves: the form paints only around them.
    DWORD style_ = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD exStyle_ = 0;
    bool sizeable_ = true;
    bool placed_ = false;               // whether Place has been called
    mutable bool placeWaits_ = false;   // place_ is not the window's yet
    mutable bool frameChanged_ = false; // style_ and exStyle_ are not the window's yet
    TRect place_;                       // the client area's bounds Place was given
    POINT frameSize_{};                 // in device pixels, the window with its frame at place_
    HWND fullScreenHost_ = nullptr;     // the black window it shows over in full screen
    // What the frame of style_ adds to the client area's width and height.
    std::optional<POINT> frameExtent_;
    // A title given while hidden, the window's as it shows.
    std::optional<std::wstring> titleWaits_;
};
