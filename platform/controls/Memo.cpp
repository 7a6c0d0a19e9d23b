#include "Memo.h"

#include "ClassBuilder.h"
#include "CodePage.h"
#include "MemoEdit.h"
#include "QtBridge.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

namespace {

// Space between the box's edge and its text, on each side.
constexpr int textMargin = 2;

} // namespace

EMemoTooLarge::EMemoTooLarge() : Exception("文字列の大きさが ﾒﾓ の制限を越えました"_sjis) {}

// The memo's Lines: its display lines.
class TMemo::MemoLines : public TStrings {
public:
    explicit MemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(memo_.DisplayLines().size()); }
    std::string Get(int index) const override {
        return memo_.DisplayLines().at(static_cast<std::size_t>(index));
    }
    void Clear() override { memo_.SetText(""); }
    void SetText(const std::string& text) override { memo_.SetText(text); }
    std::size_t MaxTextSize() const override { return MemoTextLimit; }

private:
    TMemo& memo_;
};

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, std::make_unique<MemoEdit>()), lines_(std::make_unique<MemoLines>(*this)) {
    edit().document()->setDocumentMargin(textMargin);
    edit().setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit().setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    AppearanceChanged();
}

TMemo::~TMemo() = default;

const TClass& TMemo::StaticClass() {
    static const TClass memoClass =
        TClassBuilder<TMemo>("TMemo", TWinControl::StaticClass())
            .Enum("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle,
                  {"bsNone", "bsSingle"}, bsSingle)
            .Object("Lines", &TMemo::Lines)
            .Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false)
            .Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars,
                  {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, ssNone)
            .Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true)
            .Build();
    return memoClass;
}

TStrings& TMemo::Lines() {
    return *lines_;
}

void TMemo::SetText(const std::string& text) {
    if (text.size() > MemoTextLimit)
        throw EMemoTooLarge();
    text_ = text;
    displayLines_.reset();
    // The box shows lines joined by line feeds; CR LF, lone CR and lone LF
    // all break a line.
    std::string shown;
    for (const std::string& line : TStrings::SplitLines(text))
        shown += (shown.empty() ? "" : "\n") + line;
    edit().setPlainText(toQString(shown));
}

void TMemo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    edit().setReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wordWrap) {
    displayLines_.reset();
    wordWrap_ = wordWrap;
    edit().setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
    displayLines_.reset();
    scrollBars_ = scrollBars;
    const bool vertical = scrollBars == ssVertical || scrollBars == ssBoth;
    const bool horizontal = scrollBars == ssHorizontal || scrollBars == ssBoth;
    edit().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit().setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetBorderStyle(TFormBorderStyle style) {
    displayLines_.reset();
    borderStyle_ = style;
    edit().setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

const std::vector<std::string>& TMemo::DisplayLines() const {
    if (!displayLines_)
        displayLines_ = layOut();
    return *displayLines_;
}

std::vector<std::string> TMemo::layOut() const {
    std::vector<std::string> lines;
    const QFont font = toQFont(const_cast<TMemo*>(this)->Font());
    QTextOption option;
    option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const int width = wrapWidth();
    for (const std::string& paragraph : TStrings::SplitLines(text_)) {
        const QString text = toQString(paragraph);
        QTextLayout layout(text, font);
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

void TMemo::AppearanceChanged() {
    displayLines_.reset();
    edit().setFont(toQFont(Font()));
    QPalette palette = edit().palette();
    palette.setColor(QPalette::Base, toQColor(Color()));
    palette.setColor(QPalette::Text, toQColor(Font().Color()));
    edit().setPalette(palette);
}

void TMemo::BoundsChanged(const TRect& previous) {
    TWinControl::BoundsChanged(previous);
    displayLines_.reset();
}

QPlainTextEdit& TMemo::edit() const {
    return static_cast<QPlainTextEdit&>(*Widget());
}

// The width the text wraps at: the box less its frame, its vertical scroll
// bar and the text margins.
int TMemo::wrapWidth() const {
    QPlainTextEdit& box = edit();
    int width = Width() - 2 * textMargin;
    if (borderStyle_ != bsNone)
        width -= 2 * box.frameWidth();
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        width -= box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    return std::max(width, 1);
}
