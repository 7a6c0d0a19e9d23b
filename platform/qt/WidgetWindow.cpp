/*
 * Carries out a control's window operations on a QWidget and finds the way back from a widget to
 * its control. It holds plain references to both and owns neither, so both must outlive any use of
 * them through it.
 */
#include "WidgetWindow.h"

#include "QtBridge.h"

#include <QWidget>

WidgetWindow::WidgetWindow(QWidget& widget, TWinControl& control)
    : widget_(widget), control_(control) {}

TWinControl* WidgetWindow::ControlOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (TWinControl* control = BoundTo(widget))
            return control;
    return nullptr;
}

// Only while the widget is whole: one being made or destroyed is no control's.
TWinControl* WidgetWindow::BoundTo(const QWidget* widget) {
    // A cast across to another base: it succeeds only for a widget whose class also derives from
    // WidgetWindow, and gives null for a null widget.
    const auto* window = dynamic_cast<const WidgetWindow*>(widget);
    return window ? &window->Control() : nullptr;
}

QWidget& WidgetWindow::WidgetOf(const NativeWindow& window) {
    // NativeWindow is a virtual base, so static_cast cannot go down from it; a window of another
    // kind throws std::bad_cast.
    return dynamic_cast<const WidgetWindow&>(window).Widget();
}

QWidget& WidgetWindow::WidgetOf(const TWinControl& control) {
    return WidgetOf(control.Window());
}

void WidgetWindow::SetParent(NativeWindow* parent) {
    // Qt hides a widget when its parent is set, so it must be shown again afterwards. Null makes
    // it a top-level window.
    widget_.setParent(parent ? &WidgetOf(*parent) : nullptr);
}

void WidgetWindow::SetBounds(const TRect& bounds) {
    widget_.setGeometry(toQRect(bounds));
}

void WidgetWindow::SetVisible(bool visible) {
    widget_.setVisible(visible);
}

bool WidgetWindow::Visible() const {
    // False also while a parent is hidden, even after SetVisible(true).
    return widget_.isVisible();
}

void WidgetWindow::Invalidate(const std::optional<TRect>& area) {
    if (area)
        widget_.update(toQRect(*area));
    else
        widget_.update();
}

void WidgetWindow::Repaint(const std::optional<TRect>& area) {
    if (area)
        widget_.repaint(toQRect(*area));
    else
        widget_.repaint();
}

void WidgetWindow::SetCursor(TCursor cursor) {
    widget_.setCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

TPoint WidgetWindow::FromScreen(TPoint screen) const {
    const QPoint local = widget_.mapFromGlobal(QPoint(screen.X, screen.Y));
    return {local.x(), local.y()};
}

TPoint WidgetWindow::ToScreen(TPoint local) const {
    const QPoint screen = widget_.mapToGlobal(QPoint(local.X, local.Y));
    return {screen.x(), screen.y()};
}
