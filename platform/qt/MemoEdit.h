// The widget of a text box (TMemo): Qt's plain text editor, set up in the
// platform's own types, with the context menu of a Japanese edit box instead
// of Qt's English one. For the platform's own sources only.
#pragma once

#include "Colors.h"

#include <QPlainTextEdit>
#include <string>
#include <vector>

class TFont;

class MemoEdit : public QPlainTextEdit {
public:
    MemoEdit();

    // Text in code page 932, its lines broken by line feeds.
    void showText(const std::string& text);
    void setWordWrap(bool wordWrap);
    void setScrollBars(bool vertical, bool horizontal);
    void setBorder(bool border);
    void setAppearance(const TFont& font, TColor background);
    // The width left for the text in a box `width` pixels wide, with or
    // without its border and vertical scroll bar.
    int textWidth(int width, bool border, bool verticalScrollBar) const;

    // The display lines of `paragraphs` (code page 932) laid out in `font` at
    // `width` pixels, wrapped or not: each wrapped line a line of its own, an
    // empty paragraph one empty line.
    static std::vector<std::string> layOut(const std::vector<std::string>& paragraphs,
                                           const TFont& font, bool wordWrap, int width);

protected:
    // A right click (or the menu key) offers コピー, enabled while text is
    // selected, and すべて選択, enabled while there is text. The system's text
    // boxes are all read-only, so nothing that would change the text is offered.
    void contextMenuEvent(QContextMenuEvent* event) override;
};
