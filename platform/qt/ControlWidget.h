// The QWidget of a windowed control: it hands painting and the mouse to the
// controls through WindowEvents.
#pragma once

#include "WidgetWindow.h"

#include <QWidget>

class ControlWidget : public QWidget, public WidgetWindow {
public:
    explicit ControlWidget(TWinControl& control, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void mouse(QMouseEvent& event);
};
