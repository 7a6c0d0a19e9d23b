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

#include "Keys.h"
#include "Set.h"
#include "WinControl.h"

#include <string>
#include <string_view>
#include <vector>

class FormWidget;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseQueryEvent = TEvent<TObject* /*Sender*/, bool& /*CanClose*/>;
using TCloseEvent = TEvent<TObject* /*Sender*/, TCloseAction& /*Action*/>;
using TKeyEvent = TEvent<TObject* /*Sender*/, TKeyCode& /*Key*/, TShiftState /*Shift*/>;

enum TFocusDirection { fdLeft, fdUp, fdRight, fdDown };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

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

    // A key pressed while the window is active. Ctrl with +, = or - steps
    // every window's zoom up or down through whole multiples of the
    // desktop's scale, Ctrl+0 goes back to 1, F11 turns full screen on and
    // off. OnKeyDown hears the other keys and takes one by setting `key` to
    // vkNone; of what it leaves, Tab and
    // Shift+Tab move the focus through the stops and Enter and Space click
    // the focused control. `key` is vkNone afterwards when the window used it.
    void KeyDown(TKeyCode& key, TShiftState shift);
    // The control that the keyboard's focus is on, if any.
    TControl* KeyFocus() const { return keyFocus_; }
    void SetKeyFocus(TControl* control);
    // The focus to the next showing stop in tab order (the previous one when
    // not `forward`), round from the last to the first; the first (last)
    // when there is no focus.
    void FocusNext(bool forward);
    // The focus to the control of `among` whose centre is nearest in
    // `direction` from the focused control's, weighing distance across the
    // direction double; to the first showing one when the focus is on none
    // of them. It stays where it is when none lies that way.
    void FocusNearest(TFocusDirection direction, const std::vector<TControl*>& among);
    // The mark around the focused control shows from the first key until the
    // next mouse press, in any window, so that a mouse user never sees it.
    bool FocusMarkShown() const;
    void MousePressed();
    // `control` leaves this window: destroyed, or moved out of it.
    void ControlLeaving(TControl* control);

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
    friend class FormWidget;
    FormWidget& window() const;
    void applyWindowFlags();
    void shown();

    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle borderStyle_ = bsSizeable;
    bool placed_ = false; // centred at its first showing
    TControl* keyFocus_ = nullptr;

    std::vector<TControl*> tabStops() const;
    void invalidateFocusMark();
};

// The ring of the focus mark around `control`, in its parent's pixels: two
// pixels wide, just outside the control.
TRect FocusMarkRect(const TControl& control);
// Paints the focus mark in `ring`, gold with a black edge inside and out, to
// show on light and dark pictures alike.
void PaintFocusMark(TCanvas& canvas, const TRect& ring);

// Makes `text`, the description of the window class `className`, known by
// `sourceName` (such as "Main.form"); the executable registers its embedded
// descriptions before it creates windows.
void RegisterWindowDescription(const std::string& className, std::string_view text,
                               const std::string& sourceName);
