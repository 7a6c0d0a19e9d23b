#include "MemoEdit.h"

#include "FirstFrame.h"
#include "Font.h"
#include "QtBridge.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace {

// Space between the box's edge and its text, on each side.
constexpr int textMargin = 2;

} // namespace

// Qt's plain text editor with the Japanese context menu.
class MemoEdit::Editor : public QPlainTextEdit {
public:
    explicit Editor(QWidget* parent) : QPlainTextEdit(parent) {
        document()->setDocumentMargin(textMargin);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

protected:
    // A right click (or the menu key) offers コピー, enabled while text is
    // selected, and すべて選択, enabled while there is text. The system's text
    // boxes are all read-only, so nothing that would change the text is
    // offered.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        QAction* copyText =
            menu.addAction(QString::fromUtf8("コピー(&C)"), this, &QPlainTextEdit::copy);
        copyText->setEnabled(textCursor().hasSelection());
        QAction* selectAllText =
            menu.addAction(QString::fromUtf8("すべて選択(&A)"), this, &QPlainTextEdit::selectAll);
        selectAllText->setEnabled(!document()->isEmpty());
        menu.exec(event->globalPos());
    }
};

// Until the editor is made, the box takes the mouse as the editor will: a
// click stays in the box. Neither takes Qt's focus: the keyboard's focus is
// the window's, on its controls, and what a screen reader hears as focused
// is what Enter and Space act on.
MemoEdit::MemoEdit(TWinControl& memo) : WidgetWindow(*this, memo) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    afterFirstFrame_ = FirstFrame::After([this] { editor(); });
}

QPlainTextEdit& MemoEdit::editor() {
    if (!editor_) {
        // Qt's editor lays out an empty document in the application's font
        // as it is made, before it takes the box's, and so loads that font
        // for nothing: the box's font stands in for it meanwhile. The
        // application's font is back before any window is told of the change.
        const QFont application = QGuiApplication::font();
        QGuiApplication::setFont(font_);
        editor_ = new Editor(this);
        QGuiApplication::setFont(application);
        editor_->setGeometry(rect());
        apply();
        editor_->setPlainText(text_);
        editor_->setFocusPolicy(Qt::NoFocus);
        editor_->show();
    }
    return *editor_;
}

// The box's settings, text aside, onto the editor once it exists.
void MemoEdit::apply() {
    if (!editor_)
        return;
    editor_->setReadOnly(readOnly_);
    editor_->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor_->setVerticalScrollBarPolicy(verticalScrollBar_ ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(horizontalScrollBar_ ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
    editor_->setFrameShape(border_ ? QFrame::StyledPanel : QFrame::NoFrame);
    editor_->setFont(font_);
    QPalette colours = editor_->palette();
    colours.setColor(QPalette::Base, toQColor(background_));
    colours.setColor(QPalette::Text, toQColor(textColor_));
    editor_->setPalette(colours);
}

void MemoEdit::ShowText(const std::string& text) {
    text_ = toQString(text);
    if (editor_)
        editor_->setPlainText(text_);
}

void MemoEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    apply();
}

void MemoEdit::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    apply();
}

void MemoEdit::SetScrollBars(bool vertical, bool horizontal) {
    verticalScrollBar_ = vertical;
    horizontalScrollBar_ = horizontal;
    apply();
}

void MemoEdit::SetBorder(bool border) {
    border_ = border;
    apply();
}

void MemoEdit::SetAppearance(const TFont& font, TColor background) {
    font_ = toQFont(font);
    setFont(font_); // so that the editor is made in its own font, not the default one
    background_ = background;
    textColor_ = font.Color();
    apply();
    update();
}

int MemoEdit::TextWidth(int width, bool border, bool verticalScrollBar) {
    QPlainTextEdit& shown = editor();
    width -= 2 * textMargin;
    if (border)
        width -= 2 * shown.frameWidth();
    if (verticalScrollBar)
        width -= shown.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &shown);
    return std::max(width, 1);
}

void MemoEdit::resizeEvent(QResizeEvent*) {
    if (editor_)
        editor_->setGeometry(rect());
}

void MemoEdit::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), toQColor(background_));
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
