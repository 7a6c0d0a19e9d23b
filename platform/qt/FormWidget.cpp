#include "FormWidget.h"

#include "QtBridge.h"
#include "QtWindowSystem.h"
#include "WindowEvents.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QHideEvent>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformwindow.h>

FormWidget* FormWidget::Of(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<FormWidget*>(widget))
            return form;
        if (QtWindowSystem::Instance().IsFullScreenHost(widget))
            return QtWindowSystem::Instance().FullScreenForm();
    }
    return nullptr;
}

// A Wayland compositor puts a window on the screen only once it has a
// picture, a round trip after it is shown, while the window hidden next is
// gone at once: the screen between the two would be bare for a frame or
// more. So the window that appears waits until it has been exposed and
// painted, and the one hidden after it goes only then. (X11 maps a window
// at once.)
void FormWidget::SetVisible(bool visible) {
    const bool appears = visible && isWindow() && !isVisible();
    WidgetWindow::SetVisible(visible);
    if (!appears || !QtWindowSystem::OnWayland())
        return;
    QtWindowSystem::Instance().WaitFor(
        [this] { return windowHandle() && windowHandle()->isExposed(); }, 1000);
}

void FormWidget::SetFrame(TBorderIcons icons, TFormBorderStyle style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.Contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.Contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    // A single border cannot be resized, so it is never maximised either.
    if (icons.Contains(biMaximize) && style == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    frame_ = flags;
    // In full screen the window is a part of the full-screen one, until it
    // leaves it with this frame.
    if (isWindow())
        setWindowFlags(flags);
}

void FormWidget::Place(const TRect& bounds, bool sizeable) {
    if (isWindow())
        move(bounds.Left, bounds.Top);
    if (sizeable)
        resize(bounds.Width(), bounds.Height());
    else
        setFixedSize(bounds.Width(), bounds.Height());
}

void FormWidget::SetTitle(const std::string& title) {
    setWindowTitle(toQString(title));
}

TRect FormWidget::FrameBounds() const {
    const QRect frame = frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

void FormWidget::Grab(TBitmap& bitmap) {
    toBitmap(grab().toImage(), bitmap);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The window decides itself whether and how it closes.
    event->ignore();
    WindowEvents::CloseRequested(Form());
}

void FormWidget::Rescaled() {
    if (!isWindow())
        return;
    // Qt keeps a shown window's backing store at the old scale: the window
    // is hidden, sized and shown again.
    const bool shown = isVisible();
    hide();
    if (QWindow* window = windowHandle()) {
        window->resize(size());
        // A fixed size is told to the window manager in device pixels.
        if (QPlatformWindow* native = window->handle())
            native->propagateSizeHints();
    }
    WindowEvents::Rescaled(Form());
    showAgain(shown);
}

void FormWidget::showAgain(bool shown) {
    showingAgain_ = true;
    setVisible(shown);
    showingAgain_ = false;
}

void FormWidget::EnterHost(QWidget& host) {
    const bool shown = isVisible();
    setParent(&host);
    CentreInHost();
    showAgain(shown);
}

void FormWidget::LeaveHost() {
    if (isWindow())
        return;
    const bool shown = isVisibleTo(parentWidget());
    setParent(nullptr, frame_);
    Rescaled();
    showAgain(shown);
}

void FormWidget::CentreInHost() {
    if (QWidget* host = parentWidget()) {
        const TPoint corner =
            CentredIn(Bounds(0, 0, host->width(), host->height()), width(), height());
        move(corner.X, corner.Y);
    }
}

void FormWidget::moveEvent(QMoveEvent* event) {
    ControlWidget::moveEvent(event);
    // A place in the full-screen window is not the window's own.
    if (isWindow())
        WindowEvents::Moved(Form(), {x(), y()});
}

// Qt tells a screen reader of its own focus only, which is on no control:
// the window's focus child is told once the window is active, after Qt's
// own news of the activation.
void FormWidget::changeEvent(QEvent* event) {
    ControlWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        WindowEvents::Activated(Form(), false);
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow())
            WindowEvents::Activated(Form(), true);
    });
}

void FormWidget::showEvent(QShowEvent* event) {
    ControlWidget::showEvent(event);
    if (!isWindow())
        CentreInHost();
    if (!showingAgain_)
        WindowEvents::Shown(Form());
}

void FormWidget::hideEvent(QHideEvent* event) {
    ControlWidget::hideEvent(event);
    // Only a window hidden by the program: one the window system hides
    // (minimised) shows again without being asked to paint. One pixel rather
    // than none: X11's backing store cannot be made empty.
    QBackingStore* store = backingStore();
    if (store && isWindow() && !event->spontaneous())
        store->resize(QSize(1, 1));
}
