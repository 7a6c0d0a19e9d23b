// The QWidget of a windowed control: it hands painting and the mouse to its
// control. For the platform's own sources only.
#pragma once

#include <QWidget>

class TWinControl;

class ControlWidget : public QWidget {
public:
    explicit ControlWidget(Qt::WindowFlags flags = {});

    // The control that `widget`, or the nearest widget above it, belongs to.
    static TWinControl* controlOf(QWidget* widget);
    // The control whose own widget `widget` is, if any.
    static TWinControl* boundTo(const QWidget* widget);
    // Marks `widget` as the widget of `control`.
    static void bind(QWidget* widget, TWinControl* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
