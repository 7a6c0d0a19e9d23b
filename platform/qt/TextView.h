// Plain text to read, in a box that scrolls by lines: paragraphs wrapped to
// the box's width (at a word's end, or anywhere in a word longer than a line)
// or not at all, a selection made with the mouse, and a menu to copy it.
//
// The text is laid out and drawn line for line as Qt's plain text editor
// lays it out and draws it, so that a text box looks as it did when it was
// one. The editor's document, cursor, undo and input machinery, which the
// system's boxes never use (they are read-only and take no keys), are what
// cost the program most of a megabyte of memory for its three text boxes.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

class QTextLayout;

class TextView : public QAbstractScrollArea {
public:
    // The space between the box's edge and its text, on each side.
    static constexpr int Margin = 2;

    explicit TextView(QWidget* parent);
    ~TextView() override;

    // Lays a paragraph out in lines of `lineWidth`, wrapped at a word's end
    // (or anywhere in a word longer than a line) or not at all, one under
    // the other from its top, each line's leading included; the widest
    // line's natural width.
    static qreal LayOutParagraph(QTextLayout& layout, bool wrap, qreal lineWidth);

    // The text, in paragraphs that end at CR LF, LF, CR or U+2029; the
    // selection goes.
    void setPlainText(const QString& text);
    // The paragraphs joined by LF.
    QString toPlainText() const;
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wordWrap_; }

    // The selection: the characters between two places, a place being the
    // count of characters before it, a paragraph's end counting one.
    bool hasSelection() const { return anchor_ != place_; }
    std::pair<int, int> selection() const;
    // The selected characters, with LF at each paragraph's end and a space
    // for a no-break space, as copied.
    QString selectedText() const;
    void select(int anchor, int place);
    void selectAll();
    void copy() const;
    // The place nearest to `point`, in the viewport.
    int placeAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        int start = 0;     // the place of its first character
        int firstLine = 0; // the number of lines above it
    };
    // The paragraph shown first and its line shown first, from the vertical
    // scroll bar.
    struct TopLine {
        std::size_t paragraph = 0;
        int line = 0;
    };

    void makeParagraphs(const QString& text);
    void layOut();
    void layOutWhenShown();
    void adjustScrollBars();
    qreal paragraphHeight(std::size_t paragraph) const;
    TopLine topLine() const;
    // How far above the view's top the top paragraph begins.
    qreal verticalOffset(TopLine top) const;
    // The paragraph that holds `place`.
    std::size_t paragraphOf(int place) const;
    // The word a double click at `place` selects, as places.
    std::pair<int, int> wordAt(int place) const;
    void extendTo(QPoint point);
    void keepSelectionForMiddleClick() const;
    void scrollWhileDragging();

    std::vector<Paragraph> paragraphs_;
    int lineCount_ = 0;
    qreal widest_ = 0; // the widest line with its margins, or the view's width
    bool wordWrap_ = true;
    int laidOutWidth_ = -1; // the view's width the lines are for; -1 until laid out
    int anchor_ = 0;
    int place_ = 0;
    // A double click selects words; dragging on from it, whole words. The
    // word first selected stays in the selection.
    bool byWords_ = false;
    std::pair<int, int> firstWord_;
    QElapsedTimer doubleClicked_;
    QPoint doubleClickedAt_;
    bool dragging_ = false;
    QPoint dragAt_;
    QTimer dragScroll_;
};
