/*
 * Filters the application's events so that a form learns of mouse and key presses before the
 * widgets do. The object an event is meant for is traced to its form; a key is put into the
 * platform's codes, and the answer from WindowEvents decides whether the widget still gets it.
 */
#include "WindowKeys.h"

#include "FormWidget.h"
#include "QtBridge.h"
#include "WindowEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <array>

namespace {

struct NamedKey {
    int qt;
    TKeyCode code;
};

// Return and the keypad's Enter both give vkReturn. Letters and digits are not listed, as
// translate takes them by range; a key in neither place yields none.
constexpr std::array namedKeys{
    NamedKey{Qt::Key_Backspace, vkBack}, NamedKey{Qt::Key_Tab, vkTab},
    NamedKey{Qt::Key_Return, vkReturn},  NamedKey{Qt::Key_Enter, vkReturn},
    NamedKey{Qt::Key_Escape, vkEscape},  NamedKey{Qt::Key_Space, vkSpace},
    NamedKey{Qt::Key_PageUp, vkPrior},   NamedKey{Qt::Key_PageDown, vkNext},
    NamedKey{Qt::Key_Home, vkHome},      NamedKey{Qt::Key_End, vkEnd},
    NamedKey{Qt::Key_Left, vkLeft},      NamedKey{Qt::Key_Up, vkUp},
    NamedKey{Qt::Key_Right, vkRight},    NamedKey{Qt::Key_Down, vkDown},
    NamedKey{Qt::Key_F1, vkF1},          NamedKey{Qt::Key_F11, vkF11},
    NamedKey{Qt::Key_Question, '?'},     NamedKey{Qt::Key_Plus, '+'},
    NamedKey{Qt::Key_Minus, '-'},        NamedKey{Qt::Key_Equal, '='},
};

TForm* formOf(QObject* object) {
    FormWidget* form = FormWidget::Of(qobject_cast<QWidget*>(object));
    return form ? &form->Form() : nullptr;
}

} // namespace

std::optional<std::pair<TKeyCode, TShiftState>> WindowKeys::translate(const QKeyEvent& event) {
    const TShiftState shift = toShiftState(event.modifiers());
    const int key = event.key();
    // Qt reports Shift+Tab as a key of its own; here it becomes vkTab with ssShift set, whatever
    // the modifiers say.
    if (key == Qt::Key_Backtab)
        return std::pair{vkTab, shift + TShiftState{ssShift}};
    // Qt's codes for these equal the ASCII capitals and digits, so they pass unchanged: the A key
    // gives 65 with or without Shift.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::pair{static_cast<TKeyCode>(key), shift};
    for (const NamedKey& named : namedKeys)
        if (named.qt == key)
            return std::pair{named.code, shift};
    return std::nullopt;
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (TForm* form = formOf(watched))
            WindowEvents::MousePressed(*form);
        // The press still goes on to the widget.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only where Qt delivers the key first, not again as it passes it up.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != watched)
        return false;
    TForm* form = formOf(watched);
    const auto key = translate(*static_cast<QKeyEvent*>(event));
    if (!form || !key)
        return false;
    // True ends the key's delivery here, so a focused text box does not see it; false lets it go
    // on.
    return WindowEvents::Key(*form, key->first, key->second);
}
