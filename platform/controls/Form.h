// TForm: a window. It is created empty, then its description is read (its
// components and their properties), then its OnCreate runs; the application
// does all three in CreateForm.
//
// Closing (Close, the close box, the window manager's request) asks
// OnCloseQuery; when allowed, OnClose runs and the window is hidden, and
// closing the application's main window ends the application. A window is
// centred on the screen the first time it is shown and keeps the place the
// user gives it when it is hidden and shown again.
#pragma once

#include "FocusRing.h"
#include "Keys.h"
#include "Set.h"
#include "WinControl.h"

#include <string>
#include <vector>

class NativeForm;
class TBitmap;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseQueryEvent = TEvent<TObject* /*Sender*/, bool& /*CanClose*/>;
using TCloseEvent = TEvent<TObject* /*Sender*/, TCloseAction& /*Action*/>;
using TKeyEvent = TEvent<TObject* /*Sender*/, TKeyCode& /*Key*/, TShiftState /*Shift*/>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Every window that exists, in creation order.
    static const std::vector<TForm*>& All();

    // Reads the window's description, registered for its class name with
    // RegisterWindowDescription.
    void ReadDescription();
    // Runs OnCreate.
    void DoCreate();

    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    int ClientWidth() const { return Width(); }
    void SetClientWidth(int width) { SetWidth(width); }
    int ClientHeight() const { return Height(); }
    void SetClientHeight(int height) { SetHeight(height); }

    // Asks OnCloseQuery; when allowed, runs OnClose and hides the window, or
    // ends the application for its main window.
    void Close();
    bool Showing() const override;
    // Runs OnDestroy, while the whole window still exists.
    void BeforeDestruction() override;

    // A key pressed while the window is active. The application's zoom keys
    // (see WindowZoom) size every window. OnKeyDown hears the other keys
    // and takes one by setting `key` to vkNone; of what it leaves, Tab and
    // Shift+Tab move the focus through the stops and Enter and Space click
    // the focused control. `key` is vkNone afterwards when the window used it.
    void KeyDown(TKeyCode& key, TShiftState shift);
    // The control that the keyboard's focus is on, if any (see FocusRing).
    TControl* KeyFocus() const { return focus_.Focus(); }
    void SetKeyFocus(TControl* control) { focus_.SetFocus(control); }
    void FocusNext(bool forward) { focus_.Next(forward); }
    void FocusNearest(TFocusDirection direction, const std::vector<TControl*>& among) {
        focus_.Nearest(direction, among);
    }
    // The mark around the focused control shows while the keyboard is in
    // use (see FocusMark).
    bool FocusMarkShown() const;
    void MousePressed();
    // `control` leaves this window: destroyed, or moved out of it.
    void ControlLeaving(TControl* control) { focus_.Leaving(control); }

    // The window on the window system's side; for the platform's own use.
    NativeForm& Frame() const { return *frame_; }
    // From the window system: shown, moved by the user.
    void WindowShown();
    void WindowMoved(TPoint topLeft);
    // Centres the window, with its frame, on the screen.
    void CentreOnScreen();

    TKeyEvent OnKeyDown;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    void BoundsChanged(const TRect& previous) override;
    void VisibleChanged() override;
    void AppearanceChanged() override;

private:
    void applyWindowFlags();
    void invalidateFocusMark();
    static void invalidateFocusMarks();

    NativeForm* frame_;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle borderStyle_ = bsSizeable;
    bool placed_ = false; // centred at its first showing
    FocusRing focus_;
};

// Fills `bitmap` with the window's client area as it paints now, with every
// control in its current state: 24 bits a pixel, at the window's size in
// device pixels (so twice its size at a screen scale of 2). A hidden window is
// painted too, but the window system's own parts of it may stand as they were
// when it last showed (a text box's scroll bar for the text it had then):
// show the window for the picture a reader sees.
void GrabWindow(TForm& form, TBitmap& bitmap);
