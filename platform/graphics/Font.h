// TFont: the font of a control as a window description gives it: a name, a
// character height in pixels, a colour, bold or not, and a character set
// (kept for storing; this platform draws Unicode).
#pragma once

#include "CodePage.h"
#include "Colors.h"
#include "Event.h"
#include "Persistent.h"
#include "Set.h"

#include <string>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SHIFTJIS_CHARSET = 128;

class TFont : public TPersistent {
public:
    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Code page 932, as stored ("ＭＳ ゴシック").
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // The character height in pixels; a negative height means the same.
    int Height() const { return height_; }
    void SetHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    int Charset() const { return charset_; }
    void SetCharset(int charset) { charset_ = charset; }

    void Assign(const TPersistent& source) override;

    // The installed font family that stands in for `name`: IPAGothic for
    // "ＭＳ ゴシック", IPAPGothic for "ＭＳ Ｐゴシック", a sans-serif for
    // "Arial", the name itself otherwise.
    static std::string FamilyFor(const std::string& name);

    // Called after every change, so that the control repaints.
    TNotifyEvent OnChange;

private:
    void changed();

    std::string name_ = "ＭＳ Ｐゴシック"_sjis;
    int height_ = -12;
    TColor color_ = clWindowText;
    TFontStyles style_;
    int charset_ = DEFAULT_CHARSET;
};
