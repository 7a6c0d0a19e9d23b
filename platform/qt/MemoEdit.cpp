#include "MemoEdit.h"

#include "FirstFrame.h"
#include "Font.h"
#include "QtBridge.h"
#include "TextView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

// Until the view is made, the box takes the mouse as the view will: a click
// stays in the box. Neither takes Qt's focus: the keyboard's focus is the
// window's, on its controls, and what a screen reader hears as focused is
// what Enter and Space act on.
MemoEdit::MemoEdit(TWinControl& memo) : WidgetWindow(*this, memo) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    afterFirstFrame_ = FirstFrame::After([this] { view(); });
}

TextView& MemoEdit::view() {
    if (!view_) {
        // Made in the box's font, which the box has taken as its own, so
        // that its first layout loads no other.
        view_ = new TextView(this);
        view_->setGeometry(rect());
        apply();
        view_->setPlainText(text_);
        view_->setFocusPolicy(Qt::NoFocus);
        view_->show();
    }
    return *view_;
}

// The box's settings, text aside, onto the view once it exists.
void MemoEdit::apply() {
    if (!view_)
        return;
    view_->setWordWrap(wordWrap_);
    view_->setVerticalScrollBarPolicy(verticalScrollBar_ ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    view_->setHorizontalScrollBarPolicy(horizontalScrollBar_ ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(border_ ? QFrame::StyledPanel : QFrame::NoFrame);
    view_->setFont(font_);
    QPalette colours = view_->palette();
    colours.setColor(QPalette::Base, toQColor(background_));
    colours.setColor(QPalette::Text, toQColor(textColor_));
    view_->setPalette(colours);
}

void MemoEdit::ShowText(const std::string& text) {
    text_ = toQString(text);
    if (view_)
        view_->setPlainText(text_);
}

// The view only shows its text: the system's text boxes are all read-only,
// and none takes the keyboard.
void MemoEdit::SetReadOnly(bool) {}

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
    setFont(font_); // so that the view is made in the box's font, not the default one
    background_ = background;
    textColor_ = font.Color();
    apply();
    update();
}

int MemoEdit::TextWidth(int width, bool border, bool verticalScrollBar) {
    TextView& shown = view();
    width -= 2 * TextView::Margin;
    if (border)
        width -= 2 * shown.frameWidth();
    if (verticalScrollBar)
        width -= shown.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &shown);
    return std::max(width, 1);
}

void MemoEdit::resizeEvent(QResizeEvent*) {
    if (view_)
        view_->setGeometry(rect());
}

void MemoEdit::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), toQColor(background_));
}

std::vector<std::string> MemoEdit::layOut(const std::vector<std::string>& paragraphs,
                                          const TFont& font, bool wordWrap, int width) {
    std::vector<std::string> lines;
    const QFont shown = toQFont(font);
    for (const std::string& paragraph : paragraphs) {
        const QString text = toQString(paragraph);
        QTextLayout layout(text, shown);
        TextView::LayOutParagraph(layout, wordWrap, width);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            lines.push_back(fromQString(text.mid(line.textStart(), line.textLength())));
        }
        if (layout.lineCount() == 0)
            lines.emplace_back(); // an empty paragraph is one empty line
    }
    return lines;
}
