// The keyboard for the windows: every key pressed in a window goes to its
// TForm before the widget that has Qt's focus (a text box) sees it, and a
// mouse press anywhere in a window is told to it.
#pragma once

#include "Control.h"
#include "Keys.h"

#include <QObject>
#include <optional>
#include <utility>

class QKeyEvent;

class WindowKeys : public QObject {
public:
    // The key and its shift state in the platform's terms; none for a key
    // the windows do not know.
    static std::optional<std::pair<TKeyCode, TShiftState>> translate(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
