// For the tests of what only Qt shows: the QWidget behind a control's window
// on the Qt backend, found by its run-time type rather than through the
// backend's own headers, the view of a text box's text, and what the window
// system shows of a window.
#pragma once

#include "Memo.h"
#include "WindowSystem.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <stdexcept>

inline QWidget& widgetOf(const TWinControl& control) {
    return dynamic_cast<QWidget&>(control.Window());
}

// The view of a text box's text on Qt. The box makes it after the first
// frame, or when it first lays its text out, as this asks it to.
inline QAbstractScrollArea& viewOf(TMemo& memo) {
    memo.DisplayLines();
    auto* view = widgetOf(memo).findChild<QAbstractScrollArea*>();
    if (!view)
        throw std::logic_error("the text box has made no view of its text");
    return *view;
}

// The pixels of the top-level window of `control` as the window system holds
// them: on the offscreen platform its copy of what the window painted, which
// changes only where the window repainted. A change that the window does not
// repaint stays unseen here, where a fresh grab() would paint it whole.
inline QImage shownOnScreen(const TWinControl& control) {
    QWidget& window = *widgetOf(control).window();
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
