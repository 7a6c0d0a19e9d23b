#include "FormWidget.h"

#include "EventEntry.h"
#include "QtBridge.h"
#include "WindowScale.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformwindow.h>

FormWidget* FormWidget::of(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<FormWidget*>(widget))
            return form;
        if (WindowScale::instance().isHost(widget))
            return WindowScale::instance().shownForm();
    }
    return nullptr;
}

void FormWidget::setFrame(TBorderIcons icons, TFormBorderStyle style) {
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

void FormWidget::place(const TRect& bounds, bool sizeable) {
    if (isWindow())
        move(bounds.Left, bounds.Top);
    if (sizeable)
        resize(bounds.Width(), bounds.Height());
    else
        setFixedSize(bounds.Width(), bounds.Height());
}

void FormWidget::setTitle(const std::string& caption) {
    setWindowTitle(toQString(caption));
}

TRect FormWidget::frameBounds() const {
    const QRect frame = frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

std::optional<TRect> FormWidget::screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect area = screen->geometry();
    return Bounds(area.x(), area.y(), area.width(), area.height());
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The window decides itself whether and how it closes.
    event->ignore();
    EnterFromEventLoop([this] { form()->Close(); });
}

void FormWidget::rescaled() {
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
    centreOnScreen();
    showAgain(shown);
}

void FormWidget::showAgain(bool shown) {
    showingAgain_ = true;
    setVisible(shown);
    showingAgain_ = false;
}

void FormWidget::centreOnScreen() {
    if (const std::optional<TRect> area = screenArea()) {
        const QRect frame = frameGeometry();
        move(area->Left + std::max(0, (area->Width() - frame.width()) / 2),
             area->Top + std::max(0, (area->Height() - frame.height()) / 2));
    }
}

void FormWidget::enterHost(QWidget& host) {
    const bool shown = isVisible();
    setParent(&host);
    WindowScale::instance().centre(*this);
    showAgain(shown);
}

void FormWidget::leaveHost() {
    if (isWindow())
        return;
    const bool shown = isVisibleTo(parentWidget());
    setParent(nullptr, frame_);
    rescaled();
    showAgain(shown);
}

void FormWidget::moveEvent(QMoveEvent* event) {
    ControlWidget::moveEvent(event);
    // A place in the full-screen window is not the window's own.
    if (!isWindow())
        return;
    // The user moved the window: remember where, so that it stays there.
    TForm* window = form();
    window->StoreBounds(Bounds(x(), y(), window->Width(), window->Height()));
}

void FormWidget::showEvent(QShowEvent* event) {
    ControlWidget::showEvent(event);
    if (!isWindow())
        WindowScale::instance().centre(*this);
    if (!showingAgain_)
        EnterFromEventLoop([this] { form()->shown(); });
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
