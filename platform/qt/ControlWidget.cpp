/*
 * Each paint event gets a QPainter of its own, wrapped in a NativePainter for that one call. The
 * four mouse handlers meet in mouse(), which has mouseInput() turn the Qt event into a MouseInput
 * with its position on the screen, not in the widget. Nothing about the mouse is kept between
 * events.
 */
#include "ControlWidget.h"

#include "NativePainter.h"
#include "QtBridge.h"
#include "WindowEvents.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

std::optional<TMouseButton> mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Other buttons, such as the side ones, have no TMouseButton, so the input carries no button.
    default:
        return std::nullopt;
    }
}

MouseAction mouseAction(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
        return MouseAction::Press;
    case QEvent::MouseButtonDblClick:
        return MouseAction::DoubleClick;
    case QEvent::MouseButtonRelease:
        return MouseAction::Release;
    default:
        return MouseAction::Move;
    }
}

MouseInput mouseInput(const QMouseEvent& event) {
    MouseInput input;
    input.Action = mouseAction(event.type());
    // Qt gives a move no button of its own; those held during it go into Shift below.
    if (input.Action != MouseAction::Move)
        input.Button = mouseButton(event.button());
    input.Shift = toShiftState(event.modifiers());
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        input.Shift.Include(ssLeft);
    if (buttons & Qt::RightButton)
        input.Shift.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        input.Shift.Include(ssMiddle);
    // Counts every button, also those Shift cannot show: with only a side button held, Shift names
    // none, yet this is true. On a release, buttons() no longer holds the released one.
    input.ButtonsHeld = buttons != Qt::NoButton;
    const QPoint screen = event.globalPosition().toPoint();
    input.Screen = {screen.x(), screen.y()};
    return input;
}

} // namespace

ControlWidget::ControlWidget(TWinControl& control, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), WidgetWindow(*this, control) {
    // The control paints every pixel it wants painted; what it leaves stays.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down.
    setMouseTracking(true);
}

void ControlWidget::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->rect();
    QPainter painter(this);
    NativePainter surface(painter);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: ten pixels from left
    // 0 have right() 9 and are passed as 0 to 10.
    WindowEvents::Paint(Control(), surface,
                        {dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1});
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    mouse(*event);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mouse(*event);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    mouse(*event);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    mouse(*event);
}

void ControlWidget::mouse(QMouseEvent& event) {
    event.accept();
    WindowEvents::Mouse(Control(), mouseInput(event));
}
