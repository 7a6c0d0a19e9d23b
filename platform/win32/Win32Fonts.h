// The fonts of the Win32 windows: the GDI font that stands in for a TFont, the
// size of text in it, and text laid out as the system's own edit box shows it.
//
// The window descriptions name "ＭＳ ゴシック", "ＭＳ Ｐゴシック" and "Arial".
// Each is looked for under both names Windows gives it (the Japanese one and
// the English one, "MS Gothic"); where it is not installed, as MS Gothic is
// not on a Windows without the Japanese supplemental fonts, a Japanese font
// that every Windows 10 and 11 has stands in (Yu Gothic UI). Japanese faces
// are asked for in the Shift-JIS character set. A font's height is its
// character height in pixels, whatever its sign.
#pragma once

// Before windows.h, whose character set macros would rename its constants.
#include "Font.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <windows.h>

class Win32Fonts {
public:
    Win32Fonts();
    // Frees every font it made and its measuring window.
    ~Win32Fonts();
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;

    // The font for `font`, made at the first call for its face, height and
    // style and kept until the Win32Fonts is destroyed. Throws Exception when
    // GDI cannot make it.
    HFONT Font(const TFont& font);
    // The font for `font` on a device of `scale` device pixels to a pixel:
    // its height that many times as many pixels.
    HFONT Font(const TFont& font, double scale);
    // The width in pixels of one line of text (code page 932) in `font`.
    int TextWidth(const TFont& font, const std::string& cp932Line);
    // The height of a line in `font`: its ascent and descent.
    int TextHeight(const TFont& font);
    // The lines of `paragraphs` (code page 932) as the system's edit box shows
    // them in `font` with `width` pixels for the text (at least one), wrapped
    // or not: each wrapped line a line of its own, an empty paragraph one
    // empty line, no paragraphs no lines.
    std::vector<std::string> LayOut(const std::vector<std::string>& paragraphs, const TFont& font,
                                    bool wordWrap, int width);

    // The installed face that shows the font named `name` (code page 932).
    std::wstring FaceFor(const std::string& name);
    // The Japanese face for the system's own boxes: Yu Gothic UI, or the
    // first of its stand-ins that is installed.
    std::wstring JapaneseUiFace();
    // Whether `face` names a font family installed here.
    bool Installed(const std::wstring& face);

private:
    // Face, character height, style bits, character set.
    using Key = std::tuple<std::wstring, int, unsigned, int>;

    HWND measuringEdit(const TFont& font, int width);
    std::map<Key, HFONT> fonts_;
    std::map<std::wstring, bool> installed_;
    HDC measuring_ = nullptr; // a memory DC for measuring text
    HWND edit_ = nullptr;     // a hidden edit box for laying text out
    int editInset_ = -1;      // its width less the width of its text, once known
};
