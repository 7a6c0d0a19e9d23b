#include "MemoEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

void MemoEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyText =
        menu.addAction(QString::fromUtf8("コピー(&C)"), this, &QPlainTextEdit::copy);
    copyText->setEnabled(textCursor().hasSelection());
    QAction* selectAllText =
        menu.addAction(QString::fromUtf8("すべて選択(&A)"), this, &QPlainTextEdit::selectAll);
    selectAllText->setEnabled(!document()->isEmpty());
    menu.exec(event->globalPos());
}
