/*
 * Converts rectangles and the parent to Qt's terms, then forwards each call to the owned widget.
 */
#include "NativeWidget.h"

#include "QtBridge.h"

void NativeWidget::invalidate(const TRect& area) {
    widget_->update(toQRect(area));
}

void NativeWidget::repaint(const TRect& area) {
    widget_->repaint(toQRect(area));
}

void NativeWidget::setGeometry(const TRect& bounds) {
    widget_->setGeometry(toQRect(bounds));
}

// Qt hides a widget given a new parent, so show it again afterwards.
void NativeWidget::setParent(const NativeWidget* parent) {
    widget_->setParent(parent ? parent->get() : nullptr);
}
