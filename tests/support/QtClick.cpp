/*
 * Maps a point of the control from its parent's widget to the form's, then sends press and release
 * to the form's native window.
 */
#include "QtClick.h"

#include "Form.h"
#include "QtWidgets.h"

#include <QTest>
#include <QWindow>

void ClickThroughWindow(TForm& form, TControl& control) {
    QWidget& window = widgetOf(form);
    const QPoint at =
        widgetOf(*control.Parent()).mapTo(&window, QPoint(control.Left() + 2, control.Top() + 2));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
}
