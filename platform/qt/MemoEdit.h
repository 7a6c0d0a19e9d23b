// The widget of a text box (TMemo): it holds what the box is to show and how,
// and makes the view of its text (TextView) only after the first frame, or
// sooner when the view is asked for, because the view matches fonts and lays
// out text as it is made.
#pragma once

#include "Colors.h"
#include "WidgetWindow.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class TFont;
class TextView;

class MemoEdit : public QWidget, public WidgetWindow, public NativeTextBox {
public:
    explicit MemoEdit(TWinControl& memo);

    void ShowText(const std::string& text) override;
    void SetReadOnly(bool readOnly) override;
    void SetWordWrap(bool wordWrap) override;
    void SetScrollBars(bool vertical, bool horizontal) override;
    void SetBorder(bool border) override;
    void SetAppearance(const TFont& font, TColor background) override;
    int TextWidth(int width, bool border, bool verticalScrollBar) override;

    // The view of the text, made now when it has not been made yet.
    TextView& view();

    // The display lines of `paragraphs` (code page 932) laid out in `font` at
    // `width` pixels, wrapped or not: each wrapped line a line of its own, an
    // empty paragraph one empty line.
    static std::vector<std::string> layOut(const std::vector<std::string>& paragraphs,
                                           const TFont& font, bool wordWrap, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Until the view is made, the box shows its background colour.
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    TextView* view_ = nullptr; // a child, made by view()
    std::shared_ptr<void> afterFirstFrame_;
    QString text_;
    bool wordWrap_ = true;
    bool verticalScrollBar_ = false;
    bool horizontalScrollBar_ = false;
    bool border_ = true;
    QFont font_;
    TColor background_ = clWhite;
    TColor textColor_ = clBlack;
};
