// The widget of a text box (TMemo): it holds what the box is to show and how,
// and makes Qt's plain text editor for it only after the first frame, or
// sooner when the editor is asked for, because the editor matches fonts and
// lays out text as it is made. The editor offers the context menu of a
// Japanese edit box instead of Qt's English one. For the platform's own
// sources only.
#pragma once

#include "Colors.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;
class TFont;

class MemoEdit : public QWidget {
public:
    MemoEdit();

    // Text in code page 932, its lines broken by line feeds.
    void showText(const std::string& text);
    void setReadOnly(bool readOnly);
    void setWordWrap(bool wordWrap);
    void setScrollBars(bool vertical, bool horizontal);
    void setBorder(bool border);
    void setAppearance(const TFont& font, TColor background);
    // The width left for the text in a box `width` pixels wide, with or
    // without its border and vertical scroll bar.
    int textWidth(int width, bool border, bool verticalScrollBar);

    // The editor, made now when it has not been made yet.
    QPlainTextEdit& editor();

    // The display lines of `paragraphs` (code page 932) laid out in `font` at
    // `width` pixels, wrapped or not: each wrapped line a line of its own, an
    // empty paragraph one empty line.
    static std::vector<std::string> layOut(const std::vector<std::string>& paragraphs,
                                           const TFont& font, bool wordWrap, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Until the editor is made, the box shows its background colour.
    void paintEvent(QPaintEvent* event) override;

private:
    class Editor;
    void apply();

    Editor* editor_ = nullptr; // a child, made by editor()
    QString text_;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    bool verticalScrollBar_ = false;
    bool horizontalScrollBar_ = false;
    bool border_ = true;
    QFont font_;
    TColor background_ = clWhite;
    TColor textColor_ = clBlack;
};
