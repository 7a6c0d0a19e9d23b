// A control's window as a QWidget: what every window of the Qt backend does
// for its control, whatever widget it is (a plain one, a top-level window, a
// text box). The widget is bound to its control, so that events, a screen
// reader and the pointer's checks find the control from the widget.
#pragma once

#include "WindowSystem.h"

class QWidget;

class WidgetWindow : public virtual NativeWindow {
public:
    WidgetWindow(QWidget& widget, TWinControl& control);

    // The control that `widget`, or the nearest widget above it, belongs to.
    static TWinControl* ControlOf(QWidget* widget);
    // The control whose own widget `widget` is, if any.
    static TWinControl* BoundTo(const QWidget* widget);
    // The widget of a control's window.
    static QWidget& WidgetOf(const NativeWindow& window);
    static QWidget& WidgetOf(const TWinControl& control);

    void SetParent(NativeWindow* parent) override;
    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    bool Visible() const override;
    void Invalidate(const std::optional<TRect>& area) override;
    void Repaint(const std::optional<TRect>& area) override;
    void SetCursor(TCursor cursor) override;
    TPoint FromScreen(TPoint screen) const override;
    TPoint ToScreen(TPoint local) const override;

    QWidget& Widget() const { return widget_; }
    TWinControl& Control() const { return control_; }

private:
    QWidget& widget_;
    TWinControl& control_;
};
