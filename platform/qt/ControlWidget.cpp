#include "ControlWidget.h"

#include "EventEntry.h"
#include "FirstFrame.h"
#include "MouseTracker.h"
#include "NativePainter.h"
#include "WinControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr char controlProperty[] = "komaControl";

} // namespace

ControlWidget::ControlWidget(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    // The control paints every pixel it wants painted; what it leaves stays.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TWinControl* ControlWidget::controlOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (TWinControl* control = boundTo(widget))
            return control;
    return nullptr;
}

TWinControl* ControlWidget::boundTo(const QWidget* widget) {
    const QVariant control = widget->property(controlProperty);
    return control.isValid() ? static_cast<TWinControl*>(control.value<void*>()) : nullptr;
}

void ControlWidget::bind(QWidget* widget, TWinControl* control) {
    widget->setProperty(controlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

void ControlWidget::paintEvent(QPaintEvent* event) {
    TWinControl* control = controlOf(this);
    const QRect dirty = event->rect();
    EnterFromEventLoop([&] {
        QPainter painter(this);
        NativePainter native(painter);
        TCanvas canvas(native);
        control->PaintWidget(canvas,
                             {dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1});
    });
    FirstFrame::painted();
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    MouseTracker::instance().handle(*controlOf(this), *event);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseTracker::instance().handle(*controlOf(this), *event);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    MouseTracker::instance().handle(*controlOf(this), *event);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseTracker::instance().handle(*controlOf(this), *event);
}
