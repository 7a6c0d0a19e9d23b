// The widget of a text box (TMemo): Qt's plain text editor, with the context
// menu of a Japanese edit box instead of Qt's English one. For the platform's
// own sources only.
#pragma once

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
public:
    MemoEdit() = default;

protected:
    // A right click (or the menu key) offers コピー, enabled while text is
    // selected, and すべて選択, enabled while there is text. The system's text
    // boxes are all read-only, so nothing that would change the text is offered.
    void contextMenuEvent(QContextMenuEvent* event) override;
};
