// The widget of a windowed control, owned by the control and opaque outside
// the platform's Qt side. It hands out its QWidget like a pointer, and does in
// the platform's own types what a control asks of its window.
#pragma once

#include "Types.h"

#include <QWidget>
#include <memory>

class NativeWidget {
public:
    explicit NativeWidget(std::unique_ptr<QWidget> widget) : widget_(std::move(widget)) {}

    QWidget* get() const { return widget_.get(); }
    QWidget* operator->() const { return widget_.get(); }
    QWidget& operator*() const { return *widget_; }

    // Painted later, through the event loop.
    void invalidate() { widget_->update(); }
    void invalidate(const TRect& area);
    // Painted now.
    void repaint() { widget_->repaint(); }
    void repaint(const TRect& area);
    bool visible() const { return widget_->isVisible(); }
    void setVisible(bool visible) { widget_->setVisible(visible); }
    void setGeometry(const TRect& bounds);
    // Nests the widget in `parent`'s, or with none makes it a window of its own.
    void setParent(const NativeWidget* parent);

private:
    std::unique_ptr<QWidget> widget_;
};
