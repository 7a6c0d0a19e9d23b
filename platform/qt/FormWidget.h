// The top-level widget of a window (TForm): it hands the close box and the
// window manager's close request to the window, tells it where the user
// moves it and when it is shown, and takes part in the zoom and full screen.
#pragma once

#include "ControlWidget.h"
#include "Form.h"

class FormWidget : public ControlWidget, public NativeForm {
public:
    explicit FormWidget(TForm& form) : ControlWidget(form, Qt::Window) {}

    // The form whose window `widget` is or lies in, the full-screen window
    // standing for the form it shows.
    static FormWidget* Of(QWidget* widget);

    // Under Wayland a window that appears returns once its first frame is
    // painted (a second at most), the user's input left waiting: see the
    // source.
    void SetVisible(bool visible) override;
    void SetFrame(TBorderIcons icons, TFormBorderStyle style) override;
    void Place(const TRect& bounds, bool sizeable) override;
    void SetTitle(const std::string& title) override;
    TRect FrameBounds() const override;
    bool Active() const override { return isActiveWindow(); }
    void Grab(TBitmap& bitmap) override;

    TForm& Form() const { return static_cast<TForm&>(Control()); }

    // The windows' scale changed: the window takes its size in device pixels
    // anew and is placed again.
    void Rescaled();
    // Full screen: the window becomes a part of the black full-screen window,
    // centred in it, and back again, each time as visible as it was.
    void EnterHost(QWidget& host);
    void LeaveHost();
    // Centred in the full-screen window it lies in.
    void CentreInHost();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A hidden window gives back its backing store, the copy of its pixels
    // (a megabyte at 600 x 420); Qt makes and paints it again when it shows.
    void hideEvent(QHideEvent* event) override;

private:
    // Shows the window again after a change of scale or of full screen,
    // which is no showing of the window's to tell of.
    void showAgain(bool shown);

    Qt::WindowFlags frame_ = Qt::Window;
    bool showingAgain_ = false;
};
