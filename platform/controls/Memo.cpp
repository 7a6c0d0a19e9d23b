/*
 * Keeps a memo's text and settings, passes them to a native text box, and lays out display lines
 * for callers. The layout is made on demand from text_, the font and the wrapping width, then kept
 * in displayLines_. Whatever can change the layout must reset displayLines_, or Lines would report
 * old breaks. MemoLines stores nothing itself and works through the memo.
 */
#include "Memo.h"

#include "Accessibility.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "WindowSystem.h"

EMemoTooLarge::EMemoTooLarge() : Exception("文字列の大きさが ﾒﾓ の制限を越えました"_sjis) {}

// The memo's Lines: its display lines.
class TMemo::MemoLines : public TStrings {
public:
    explicit MemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(memo_.DisplayLines().size()); }
    // Any text gives at least one display line.
    bool Empty() const override { return memo_.Text().empty(); }
    std::string Get(int index) const override {
        // A negative index becomes a huge std::size_t, so at() throws std::out_of_range for it as
        // for one past the end.
        return memo_.DisplayLines().at(static_cast<std::size_t>(index));
    }
    void Clear() override { memo_.SetText(""); }
    void SetText(const std::string& text) override { memo_.SetText(text); }
    std::size_t MaxTextSize() const override { return MemoTextLimit; }

private:
    // The memo owns this object through lines_, so the reference lasts as long as it is needed.
    TMemo& memo_;
};

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, WindowGivenLater{}), lines_(std::make_unique<MemoLines>(*this)) {
    std::unique_ptr<NativeTextBox> box = WindowSystem::Current().CreateTextBox(*this);
    // SetWindow takes ownership of the box; box_ must be set first, because the calls below reach
    // it.
    box_ = box.get();
    SetWindow(std::move(box));
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    AppearanceChanged();
}

// Defined here because destroying lines_ needs the complete MemoLines, which the header only
// declares.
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
    // Checked before anything changes, so a refused text leaves the old one in place: 65535 bytes
    // pass, 65536 throw.
    if (text.size() > MemoTextLimit)
        throw EMemoTooLarge();
    text_ = text;
    displayLines_.reset();
    // The box shows lines joined by line feeds; CR LF, lone CR and lone LF
    // all break a line.
    std::string shown;
    for (const std::string& line : TStrings::SplitLines(text))
        shown += (shown.empty() ? "" : "\n") + line;
    box_->ShowText(shown);
    Accessibility::TextChanged(*this);
}

void TMemo::SetReadOnly(bool readOnly) {
    // Being read-only does not affect line breaks, so the kept layout stays.
    readOnly_ = readOnly;
    box_->SetReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wordWrap) {
    displayLines_.reset();
    wordWrap_ = wordWrap;
    box_->SetWordWrap(wordWrap);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
    displayLines_.reset();
    scrollBars_ = scrollBars;
    const bool vertical = scrollBars == ssVertical || scrollBars == ssBoth;
    const bool horizontal = scrollBars == ssHorizontal || scrollBars == ssBoth;
    box_->SetScrollBars(vertical, horizontal);
}

void TMemo::SetBorderStyle(TFormBorderStyle style) {
    displayLines_.reset();
    borderStyle_ = style;
    box_->SetBorder(style != bsNone);
}

const std::vector<std::string>& TMemo::DisplayLines() const {
    // The result refers into displayLines_: a later change of text, font, size or wrapping
    // invalidates it, so copy lines that must outlast one.
    if (!displayLines_)
        displayLines_ = layOut();
    return *displayLines_;
}

std::vector<std::string> TMemo::layOut() const {
    return WindowSystem::Current().LayOut(TStrings::SplitLines(text_),
                                          const_cast<TMemo*>(this)->Font(), wordWrap_, wrapWidth());
}

void TMemo::AppearanceChanged() {
    displayLines_.reset();
    box_->SetAppearance(Font(), Color());
}

void TMemo::BoundsChanged(const TRect& previous) {
    TWinControl::BoundsChanged(previous);
    // A change of height alone drops the layout too, though only the width enters into wrapWidth.
    displayLines_.reset();
}

// The width the text wraps at: the box less its frame, its vertical scroll
// bar and the text margins.
int TMemo::wrapWidth() const {
    // Only a vertical bar takes width from the text, so ssHorizontal counts as no bar here.
    return box_->TextWidth(Width(), borderStyle_ != bsNone,
                           scrollBars_ == ssVertical || scrollBars_ == ssBoth);
}
