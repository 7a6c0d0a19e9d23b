#include "FormWidget.h"

#include "EventEntry.h"
#include "QtBridge.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>

void FormWidget::setFrame(TBorderIcons icons, TFormBorderStyle style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.Contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.Contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    // A single border cannot be resized, so it is never maximised either.
    if (icons.Contains(biMaximize) && style == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void FormWidget::place(const TRect& bounds, bool sizeable) {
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

void FormWidget::moveEvent(QMoveEvent* event) {
    ControlWidget::moveEvent(event);
    // The user moved the window: remember where, so that it stays there.
    TForm* window = form();
    window->StoreBounds(Bounds(x(), y(), window->Width(), window->Height()));
}

void FormWidget::showEvent(QShowEvent* event) {
    ControlWidget::showEvent(event);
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
