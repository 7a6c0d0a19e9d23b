// The top-level widget of a window (TForm): it hands the close box and the
// window manager's close request to the window, remembers where the user
// moves it, and tells the window when it is shown.
#pragma once

#include "ControlWidget.h"
#include "Form.h"
#include "Types.h"

#include <optional>
#include <string>

class FormWidget : public ControlWidget {
public:
    FormWidget() : ControlWidget(Qt::Window) {}

    // The form whose window `widget` is or lies in, the full-screen window
    // standing for the form it shows.
    static FormWidget* of(QWidget* widget);

    // The window's frame, from its border icons and style. Qt hides a window
    // whose frame changes.
    void setFrame(TBorderIcons icons, TFormBorderStyle style);
    // Moves the window, and sizes it (fixed unless the border can be sized).
    void place(const TRect& bounds, bool sizeable);
    void setTitle(const std::string& caption);
    // The window with its frame, on the screen.
    TRect frameBounds() const;
    // The primary screen's area, if there is a screen.
    static std::optional<TRect> screenArea();

    // The windows' scale changed: the window takes its size in device pixels
    // anew and is centred on the screen again.
    void rescaled();
    // Full screen: the window becomes a part of the black full-screen window,
    // centred in it, and back again, each time as visible as it was.
    void enterHost(QWidget& host);
    void leaveHost();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A hidden window gives back its backing store, the copy of its pixels
    // (a megabyte at 600 x 420); Qt makes and paints it again when it shows.
    void hideEvent(QHideEvent* event) override;

private:
    TForm* form() { return static_cast<TForm*>(controlOf(this)); }
    void centreOnScreen();

    // Shows the window again after a change of scale or of full screen,
    // which is no showing of the window's to tell of.
    void showAgain(bool shown);

    Qt::WindowFlags frame_ = Qt::Window;
    bool showingAgain_ = false;
};
