// TMemo: a multi-line text box: read-only here, with or without a border and
// a vertical scroll bar, wrapping words at its width.
//
// Its Lines give the display lines: the text as the box lays it out, each
// wrapped line a line of its own, a last empty line not counted. Lines are
// broken as Japanese text is (no line starts with closing punctuation).
//
// The box holds at most MemoTextLimit bytes; a larger text raises
// EMemoTooLarge ("文字列の大きさが ﾒﾓ の制限を越えました"). Lines().LoadFromFile
// reads no more than one byte beyond the limit to find a file too large.
#pragma once

#include "Exception.h"
#include "Strings.h"
#include "WinControl.h"

#include <cstddef>
#include <memory>
#include <optional>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The classic 64 KiB edit box limit.
inline constexpr std::size_t MemoTextLimit = 65535;

class EMemoTooLarge : public Exception {
public:
    EMemoTooLarge();
};

class NativeTextBox;

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    TStrings& Lines();
    // The whole text (code page 932), its lines as set.
    const std::string& Text() const { return text_; }
    std::string AccessibleText() const override { return text_; }
    void SetText(const std::string& text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars);
    // bsNone or bsSingle.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);

    // The display lines of the text at the box's current width and font;
    // laid out once and kept until the text, font, size or wrapping changes.
    const std::vector<std::string>& DisplayLines() const;

protected:
    void AppearanceChanged() override;
    void BoundsChanged(const TRect& previous) override;

private:
    class MemoLines;
    int wrapWidth() const;

    std::vector<std::string> layOut() const;

    NativeTextBox* box_;
    std::unique_ptr<MemoLines> lines_;
    mutable std::optional<std::vector<std::string>> displayLines_;
    std::string text_;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    TFormBorderStyle borderStyle_ = bsSingle;
};
