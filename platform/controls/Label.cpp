/*
 * Paints a caption line by line and, with AutoSize, fits the label to it. Painting and measuring
 * share linesOf and the same text height, so the measured size has room for every painted line.
 * Changes of caption or font come in through AppearanceChanged, which measures before it repaints.
 */
#include "Label.h"

#include "ClassBuilder.h"

#include <algorithm>

namespace {

// The caption's lines: it breaks only at CR LF.
std::vector<std::string> linesOf(const std::string& caption) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a", CR LF, CR LF, "b" gives "a", an empty line and "b". The rest after the last break is
    // always added, so even an empty caption has one line.
    for (std::size_t end; (end = caption.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(caption.substr(start, end - start));
    lines.push_back(caption.substr(start));
    return lines;
}

} // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
}

const TClass& TLabel::StaticClass() {
    static const TClass labelClass =
        TClassBuilder<TLabel>("TLabel", TGraphicControl::StaticClass())
            .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"}, taLeftJustify)
            .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
            .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
            .Build();
    return labelClass;
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    adjustSize();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
    if (!transparent_)
        canvas.FillRect(ClientRect(), Color());
    const int lineHeight = TextHeight(canvas.Font());
    int y = 0;
    for (const std::string& line : linesOf(Caption())) {
        // Each line gets the label's full width, which gives the alignment its room.
        canvas.TextRect(Bounds(0, y, Width(), lineHeight), line,
                        {.Alignment = alignment_, .CentredVertically = false, .SingleLine = true});
        y += lineHeight;
    }
}

void TLabel::Loaded() {
    // Measures once the caption, font and AutoSize have all been read, since adjustSize skips its
    // work while csLoading is set.
    TGraphicControl::Loaded();
    adjustSize();
}

void TLabel::AppearanceChanged() {
    adjustSize();
    Invalidate();
}

void TLabel::adjustSize() {
    // The stored AutoSize may come after the caption and font; measuring
    // before it would overwrite the stored size.
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    int width = 0;
    const std::vector<std::string> lines = linesOf(Caption());
    for (const std::string& line : lines)
        width = std::max(width, TextWidth(Font(), line));
    // Three lines, the widest 40, at a text height of 12 give 40 by 36.
    SetBounds(Left(), Top(), width, TextHeight(Font()) * static_cast<int>(lines.size()));
}
