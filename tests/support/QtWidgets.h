// For the tests of what only Qt shows: the QWidget behind a control's window
// on the Qt backend, found by its run-time type rather than through the
// backend's own headers, and a text box's editor.
#pragma once

#include "Memo.h"
#include "WindowSystem.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <stdexcept>

inline QWidget& widgetOf(const TWinControl& control) {
    return dynamic_cast<QWidget&>(control.Window());
}

// The editor of a text box on Qt. The box makes it after the first frame, or
// when it first lays its text out, as this asks it to.
inline QPlainTextEdit& editorOf(TMemo& memo) {
    memo.DisplayLines();
    auto* editor = widgetOf(memo).findChild<QPlainTextEdit*>();
    if (!editor)
        throw std::logic_error("the text box has made no editor");
    return *editor;
}
