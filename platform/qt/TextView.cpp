#include "TextView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool isParagraphEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// The characters that end a word of letters, and a word of their own.
bool isWordSeparator(QChar c) {
    return c.unicode() != 0 && c.unicode() < 128 &&
           std::strchr(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\", c.toLatin1());
}

// The word at place `at` of a paragraph, as a double click selects it in Qt's
// editor: back to where the word that holds the character at `at` begins,
// then on over letters to a space or separator, or over a run of separators.
std::pair<int, int> wordAround(const QTextLayout& layout, int at) {
    const QString& text = layout.text();
    const int length = int(text.size());
    int start = std::clamp(at, 0, length);
    const bool afterLastWord = start == length && start > 0 &&
                               (text[start - 1].isSpace() || isWordSeparator(text[start - 1]));
    if (start > 0 && !afterLastWord)
        start = layout.previousCursorPosition(start < length ? start + 1 : start,
                                              QTextLayout::SkipWords);
    int end = start;
    if (end < length && isWordSeparator(text[end])) {
        while (end < length && isWordSeparator(text[end]))
            ++end;
    } else {
        while (end < length && !text[end].isSpace() && !isWordSeparator(text[end]))
            ++end;
    }
    return {start, end};
}

} // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    dragScroll_.setInterval(100);
    connect(&dragScroll_, &QTimer::timeout, this, [this] { scrollWhileDragging(); });
    makeParagraphs({});
}

TextView::~TextView() = default;

void TextView::setPlainText(const QString& text) {
    anchor_ = place_ = 0;
    byWords_ = dragging_ = false;
    dragScroll_.stop();
    makeParagraphs(text);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Laid out now if it shows, else when it is shown: a hidden box may hold a
// long text that nobody sees.
void TextView::layOutWhenShown() {
    laidOutWidth_ = -1;
    if (isVisible())
        layOut();
}

QString TextView::toPlainText() const {
    QString plain;
    for (const Paragraph& paragraph : paragraphs_) {
        if (&paragraph != &paragraphs_.front())
            plain += u'\n';
        plain += paragraph.layout->text();
    }
    return plain;
}

void TextView::setWordWrap(bool wrap) {
    if (wrap == wordWrap_)
        return;
    wordWrap_ = wrap;
    layOutWhenShown();
    viewport()->update();
}

std::pair<int, int> TextView::selection() const {
    return {std::min(anchor_, place_), std::max(anchor_, place_)};
}

QString TextView::selectedText() const {
    const auto [from, to] = selection();
    QString selected = toPlainText().mid(from, to - from);
    selected.replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
    return selected;
}

void TextView::selectAll() {
    const Paragraph& last = paragraphs_.back();
    select(0, last.start + int(last.layout->text().size()));
}

void TextView::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

// The paragraphs of the text, each laid out on its own, as the editor's
// document holds them: a CR LF ends one paragraph, as a lone CR or LF does.
void TextView::makeParagraphs(const QString& text) {
    paragraphs_.clear();
    int start = 0;
    for (qsizetype i = 0;; ++i) {
        if (i < text.size() && !isParagraphEnd(text[i]))
            continue;
        Paragraph paragraph;
        paragraph.start =
            paragraphs_.empty()
                ? 0
                : paragraphs_.back().start + int(paragraphs_.back().layout->text().size()) + 1;
        paragraph.layout =
            std::make_unique<QTextLayout>(text.mid(start, i - start), font(), viewport());
        paragraphs_.push_back(std::move(paragraph));
        if (i >= text.size())
            break;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = int(i + 1);
    }
    layOutWhenShown();
}

qreal TextView::LayOutParagraph(QTextLayout& layout, bool wrap, qreal lineWidth) {
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(Margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

// Each paragraph in lines as wide as the view, less its margins.
void TextView::layOut() {
    const qreal width = viewport()->width();
    const qreal lineWidth = (width > 0 ? width : qreal(INT_MAX)) - 2 * Margin;
    widest_ = width;
    lineCount_ = 0;
    for (Paragraph& paragraph : paragraphs_) {
        widest_ = std::max(widest_,
                           LayOutParagraph(*paragraph.layout, wordWrap_, lineWidth) + 2 * Margin);
        paragraph.firstLine = lineCount_;
        lineCount_ += paragraph.layout->lineCount();
    }
    laidOutWidth_ = viewport()->width();
    adjustScrollBars();
}

// The vertical bar counts lines: its largest value leaves the last lines
// that fit in the view; a page is that many lines.
void TextView::adjustScrollBars() {
    int lastTop = 0;
    int pageLines = 0;
    if (isVisible()) {
        const qreal visible = viewport()->height() - Margin - 1;
        qreal fromBottom = 0;
        for (std::size_t i = paragraphs_.size(); i-- > 0;) {
            fromBottom += paragraphHeight(i);
            const QTextLayout& layout = *paragraphs_[i].layout;
            const int lines = layout.lineCount();
            if (fromBottom > visible) {
                int line = 0;
                while (line < lines &&
                       layout.lineAt(line).naturalTextRect().top() < fromBottom - visible)
                    ++line;
                pageLines += lines - line;
                break;
            }
            pageLines += lines;
        }
        lastTop = std::max(0, lineCount_ - pageLines);
    } else {
        lastTop = std::max(0, lineCount_ - 1);
        const int spacing = fontMetrics().lineSpacing();
        pageLines = spacing ? viewport()->height() / spacing : 0;
    }
    verticalScrollBar()->setRange(0, lastTop);
    verticalScrollBar()->setPageStep(pageLines);
    horizontalScrollBar()->setRange(0, int(widest_) - viewport()->width());
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// A paragraph's lines, and the margin under the last paragraph.
qreal TextView::paragraphHeight(std::size_t paragraph) const {
    const qreal height = paragraphs_[paragraph].layout->boundingRect().bottom();
    return paragraph + 1 == paragraphs_.size() ? height + Margin : height;
}

TextView::TopLine TextView::topLine() const {
    const int line = verticalScrollBar()->value();
    std::size_t paragraph = 0;
    while (paragraph + 1 < paragraphs_.size() && paragraphs_[paragraph + 1].firstLine <= line)
        ++paragraph;
    return {paragraph, std::clamp(line - paragraphs_[paragraph].firstLine, 0,
                                  paragraphs_[paragraph].layout->lineCount())};
}

// At the very top, the margin above the first line shows.
qreal TextView::verticalOffset(TopLine top) const {
    if (top.line > 0)
        return paragraphs_[top.paragraph].layout->lineAt(top.line - 1).naturalTextRect().bottom();
    return top.paragraph == 0 ? -Margin : 0;
}

void TextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const TopLine top = topLine();
    QPointF offset(-horizontalScrollBar()->value(), -verticalOffset(top));
    // The margin right of the text stays clear.
    QRect clip = event->rect();
    clip.setRight(
        std::min(clip.right(),
                 int(offset.x() + std::max(qreal(viewport()->width()), widest_) - Margin + 1)));
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());
    // The view never takes the focus, so its selection has the colours of
    // one without it.
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Inactive, QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::Inactive, QPalette::HighlightedText));
    const auto [from, to] = selection();
    for (std::size_t i = top.paragraph; i < paragraphs_.size(); ++i) {
        const Paragraph& paragraph = paragraphs_[i];
        const qreal height = paragraphHeight(i);
        if (offset.y() + height >= clip.top() && offset.y() <= clip.bottom()) {
            QList<QTextLayout::FormatRange> ranges;
            const int length = int(paragraph.layout->text().size()) + 1;
            if (from - paragraph.start < length && to - paragraph.start > 0 && to > from)
                ranges.append({from - paragraph.start, to - from, selected});
            paragraph.layout->draw(&painter, offset, ranges, clip);
        }
        offset.ry() += height;
        if (offset.y() > viewport()->height())
            break;
    }
}

// The lines depend on the width alone; the scroll bars on the height too.
void TextView::resizeEvent(QResizeEvent*) {
    if (viewport()->width() != laidOutWidth_)
        layOutWhenShown();
    else
        adjustScrollBars();
}

void TextView::showEvent(QShowEvent*) {
    if (laidOutWidth_ >= 0)
        adjustScrollBars();
    else
        layOut();
}

// Ctrl and the wheel do nothing here: the windows zoom by keys, and a box's
// text does not grow alone.
void TextView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier)
        return event->accept();
    QAbstractScrollArea::wheelEvent(event);
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        for (Paragraph& paragraph : paragraphs_)
            paragraph.layout->setFont(font());
        layOutWhenShown();
    }
}

void TextView::scrollContentsBy(int, int) {
    viewport()->update();
}

// Measured from the top paragraph's top, which is as many whole pixels above
// the view as the editor counted (it drops a line's fraction of a pixel).
int TextView::placeAt(QPoint point) const {
    const TopLine top = topLine();
    qreal y = point.y() + int(verticalOffset(top));
    std::size_t paragraph = top.paragraph;
    while (paragraph + 1 < paragraphs_.size() && y >= paragraphHeight(paragraph)) {
        y -= paragraphHeight(paragraph);
        ++paragraph;
    }
    while (paragraph > 0 && y < 0) {
        --paragraph;
        y += paragraphHeight(paragraph);
    }
    const QTextLayout& layout = *paragraphs_[paragraph].layout;
    const qreal x = point.x() + horizontalScrollBar()->value();
    int within = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.top() > y) {
            within = std::min(within, line.textStart());
        } else if (rect.bottom() <= y) {
            within = std::max(within, line.textStart() + line.textLength());
        } else {
            within = line.xToCursor(x);
            break;
        }
    }
    return paragraphs_[paragraph].start + within;
}

std::pair<int, int> TextView::wordAt(int place) const {
    const Paragraph& paragraph = paragraphs_[paragraphOf(place)];
    const auto [start, end] = wordAround(*paragraph.layout, place - paragraph.start);
    return {paragraph.start + start, paragraph.start + end};
}

std::size_t TextView::paragraphOf(int place) const {
    std::size_t paragraph = 0;
    while (paragraph + 1 < paragraphs_.size() && paragraphs_[paragraph + 1].start <= place)
        ++paragraph;
    return paragraph;
}

void TextView::select(int anchor, int place) {
    if (anchor == anchor_ && place == place_)
        return;
    anchor_ = anchor;
    place_ = place;
    viewport()->update();
}

// The selection reaches to the place at `point`, or from the first word to
// the word there.
void TextView::extendTo(QPoint point) {
    const int place = placeAt(point);
    if (!byWords_)
        return select(anchor_, place);
    const auto [wordStart, wordEnd] = wordAt(place);
    if (place < firstWord_.first)
        select(firstWord_.second, wordStart);
    else
        select(firstWord_.first, std::max(firstWord_.second, wordEnd));
}

// On X11 what is selected with the mouse is what a middle click pastes.
void TextView::keepSelectionForMiddleClick() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// Held above or below the view, a drag scrolls on a line at a time.
void TextView::scrollWhileDragging() {
    if (dragAt_.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (dragAt_.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    extendTo(dragAt_);
}

// A third click soon after a double click, where it was, selects the
// paragraph with its end.
void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const QStyleHints& hints = *QGuiApplication::styleHints();
    if (doubleClicked_.isValid() && doubleClicked_.elapsed() < hints.mouseDoubleClickInterval() &&
        (point - doubleClickedAt_).manhattanLength() < hints.startDragDistance()) {
        doubleClicked_.invalidate();
        dragging_ = byWords_ = false;
        const std::size_t paragraph = paragraphOf(placeAt(point));
        const Paragraph& held = paragraphs_[paragraph];
        const int end = held.start + int(held.layout->text().size());
        select(held.start, paragraph + 1 < paragraphs_.size() ? end + 1 : end);
        keepSelectionForMiddleClick();
        return;
    }
    dragging_ = true;
    byWords_ = false;
    const int place = placeAt(point);
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : place, place);
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    dragAt_ = event->position().toPoint();
    extendTo(dragAt_);
    if (viewport()->rect().contains(dragAt_))
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    dragScroll_.stop();
    keepSelectionForMiddleClick();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    doubleClickedAt_ = event->position().toPoint();
    doubleClicked_.start();
    firstWord_ = wordAt(placeAt(doubleClickedAt_));
    byWords_ = dragging_ = true;
    select(firstWord_.first, firstWord_.second);
}

// A right click (or the menu key) offers コピー, enabled while text is
// selected, and すべて選択, enabled while there is text. The system's text
// boxes are all read-only, so nothing that would change the text is offered.
void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("コピー(&C)"), this, &TextView::copy)
        ->setEnabled(hasSelection());
    menu.addAction(QString::fromUtf8("すべて選択(&A)"), this, &TextView::selectAll)
        ->setEnabled(paragraphs_.size() > 1 || !paragraphs_.front().layout->text().isEmpty());
    menu.exec(event->globalPos());
}
