#include "MemoEdit.h"

#include "Font.h"
#include "QtBridge.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace {

// Space between the box's edge and its text, on each side.
constexpr int textMargin = 2;

} // namespace

MemoEdit::MemoEdit() {
    document()->setDocumentMargin(textMargin);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoEdit::showText(const std::string& text) {
    setPlainText(toQString(text));
}

void MemoEdit::setWordWrap(bool wordWrap) {
    setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void MemoEdit::setScrollBars(bool vertical, bool horizontal) {
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void MemoEdit::setBorder(bool border) {
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void MemoEdit::setAppearance(const TFont& font, TColor background) {
    setFont(toQFont(font));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, toQColor(background));
    colours.setColor(QPalette::Text, toQColor(font.Color()));
    setPalette(colours);
}

int MemoEdit::textWidth(int width, bool border, bool verticalScrollBar) const {
    width -= 2 * textMargin;
    if (border)
        width -= 2 * frameWidth();
    if (verticalScrollBar)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(width, 1);
}

std::vector<std::string> MemoEdit::layOut(const std::vector<std::string>& paragraphs,
                                          const TFont& font, bool wordWrap, int width) {
    std::vector<std::string> lines;
    const QFont shown = toQFont(font);
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    for (const std::string& paragraph : paragraphs) {
        const QString text = toQString(paragraph);
        QTextLayout layout(text, shown);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(fromQString(text.mid(line.textStart(), line.textLength())));
            ++count;
        }
        layout.endLayout();
        if (count == 0)
            lines.emplace_back(); // an empty paragraph is one empty line
    }
    return lines;
}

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
