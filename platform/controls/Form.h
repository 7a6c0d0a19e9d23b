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

#include "Set.h"
#include "WinControl.h"

#include <string>
#include <string_view>

class FormWidget;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseQueryEvent = TEvent<TObject* /*Sender*/, bool& /*CanClose*/>;
using TCloseEvent = TEvent<TObject* /*Sender*/, TCloseAction& /*Action*/>;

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
};

// Makes `text`, the description of the window class `className`, known by
// `sourceName` (such as "Main.form"); the executable registers its embedded
// descriptions before it creates windows.
void RegisterWindowDescription(const std::string& className, std::string_view text,
                               const std::string& sourceName);
