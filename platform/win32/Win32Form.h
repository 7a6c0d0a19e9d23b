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

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The size of the window with its frame for the client area of place_.
    void measureFrame();
    // Gives the window the frame and place it waits for.
    void applyFrameAndPlace() const;

    // Its child windows paint themselves: the form paints only around them.
    DWORD style_ = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD exStyle_ = 0;
    bool sizeable_ = true;
    bool placed_ = false;               // whether Place has been called
    mutable bool placeWaits_ = false;   // place_ is not the window's yet
    mutable bool frameChanged_ = false; // style_ and exStyle_ are not the window's yet
    TRect place_;                       // the client area's bounds Place was given
    POINT frameSize_{};                 // the size of the window with its frame at place_
    // What the frame of style_ adds to the client area's width and height.
    std::optional<POINT> frameExtent_;
    // A title given while hidden, the window's as it shows.
    std::optional<std::wstring> titleWaits_;
};
