/*
 * Finds an installed face for a TFont's name, makes the GDI font once and keeps it for later
 * calls, and measures and wraps text with it. Widths and heights come from one memory device
 * context, wrapped lines from one hidden edit box, and both take their font from the same store.
 * The answers about installed faces are kept as well, so a name leads to the same face for as long
 * as the object lives. The object owns the fonts it hands out; callers must not delete them.
 */
#include "Win32Fonts.h"

#include "CodePage.h"
#include "Exception.h"
#include "WideCharacters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

// A font of the window descriptions under the names Windows gives it.
struct KnownFont {
    const char* name; // UTF-8, as the descriptions spell it
    // Tried from left to right by FaceFor; a font with a single name repeats it to fill both
    // places.
    std::array<const wchar_t*, 2> faces;
    bool japanese;
};

const std::array knownFonts{
    KnownFont{"ＭＳ ゴシック", {L"ＭＳ ゴシック", L"MS Gothic"}, true},
    KnownFont{"ＭＳ Ｐゴシック", {L"ＭＳ Ｐゴシック", L"MS PGothic"}, true},
    KnownFont{"Arial", {L"Arial", L"Arial"}, false},
};

// Japanese faces that stand in for a missing font, the most fitting first:
// Yu Gothic (UI) is on every Windows 10 and 11; the others on older or
// trimmed systems.
const std::array standIns{L"Yu Gothic UI", L"游ゴシック",      L"Yu Gothic", L"Meiryo UI",
                          L"Meiryo",       L"ＭＳ Ｐゴシック", L"MS PGothic"};

bool isJapanese(const std::wstring& face) {
    for (const KnownFont& known : knownFonts)
        for (const wchar_t* name : known.faces)
            if (known.japanese && face == name)
                return true;
    return std::find(standIns.begin(), standIns.end(), face) != standIns.end();
}

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one is enough
}

// Folds the styles into one number for the font key: a style whose enumeration value is 2 adds 4,
// so each combination has a number of its own.
unsigned styleBits(const TFont& font) {
    unsigned bits = 0;
    for (TFontStyle style : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (font.Style().Contains(style))
            bits |= 1u << static_cast<unsigned>(style);
    return bits;
}

// The paragraphs as one text for an edit box, its lines ended by CR LF.
std::wstring joined(const std::vector<std::string>& paragraphs) {
    std::wstring text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // The break goes between paragraphs and not after the last, where the edit box would show
        // one more, empty line. "a" and an empty paragraph give "a\r\n", which is two lines.
        if (i > 0)
            text += L"\r\n";
        text += WideFromCp932(paragraphs[i]);
    }
    return text;
}

} // namespace

Win32Fonts::Win32Fonts() : measuring_(CreateCompatibleDC(nullptr)) {
    if (!measuring_)
        throw Exception("文字を測る描画面を作成できません"_sjis);
}

Win32Fonts::~Win32Fonts() {
    if (edit_)
        DestroyWindow(edit_);
    // Goes before the fonts, as GDI does not delete a font properly while it is selected into a
    // device context. The edit box, which uses one of them too, is already gone.
    DeleteDC(measuring_);
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
}

bool Win32Fonts::Installed(const std::wstring& face) {
    // LF_FACESIZE counts the closing zero, so a longer name cannot be a face; cut to fit, it might
    // match another one.
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    if (auto known = installed_.find(face); known != installed_.end())
        return known->second;
    LOGFONTW wanted{};
    // With this character set the enumeration looks for the family in all of them, not in one
    // alone.
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(measuring_, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    // A miss is kept too: a font installed later is not noticed for a face already asked about.
    installed_[face] = found;
    return found;
}

std::wstring Win32Fonts::JapaneseUiFace() {
    for (const wchar_t* face : standIns)
        if (Installed(face))
            return face;
    // None at all: the font mapper picks a Japanese face by the character set.
    return standIns.front();
}

std::wstring Win32Fonts::FaceFor(const std::string& name) {
    for (const KnownFont& known : knownFonts) {
        // The table is in UTF-8 and the name in code page 932, so the table's spelling is
        // converted before comparing.
        if (name != fromUtf8(known.name))
            continue;
        for (const wchar_t* face : known.faces)
            if (Installed(face))
                return face;
        return JapaneseUiFace();
    }
    const std::wstring face = WideFromCp932(name);
    return Installed(face) ? face : JapaneseUiFace();
}

HFONT Win32Fonts::Font(const TFont& font) {
    return Font(font, 1);
}

HFONT Win32Fonts::Font(const TFont& font, double scale) {
    const std::wstring face = FaceFor(font.Name());
    const int charset = isJapanese(face) ? SHIFTJIS_CHARSET : font.Charset();
    // The sign is dropped and halves round up: a height of -11 at scale 1.5 is 16.5, so 17 pixels.
    const int height = static_cast<int>(std::lround(std::abs(font.Height()) * scale));
    const Key key{face, std::max(1, height), styleBits(font), charset};
    if (auto made = fonts_.find(key); made != fonts_.end())
        return made->second;
    LOGFONTW wanted{};
    wanted.lfHeight = -std::get<1>(key); // negative: the character height
    wanted.lfWeight = font.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    wanted.lfItalic = font.Style().Contains(fsItalic);
    wanted.lfUnderline = font.Style().Contains(fsUnderline);
    wanted.lfStrikeOut = font.Style().Contains(fsStrikeOut);
    wanted.lfCharSet = static_cast<BYTE>(charset);
    wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
    wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    wanted.lfQuality = DEFAULT_QUALITY;
    wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&wanted);
    if (!made)
        throw Exception("フォント "_sjis + font.Name() + " を作成できません"_sjis);
    // Reached only with a font in hand, so a failure is not remembered and the next call tries
    // again.
    fonts_.emplace(key, made);
    return made;
}

int Win32Fonts::TextWidth(const TFont& font, const std::string& cp932Line) {
    const std::wstring text = WideFromCp932(cp932Line);
    // The font stays selected afterwards, so each measurement has to select its own first.
    SelectObject(measuring_, Font(font));
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(measuring_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int Win32Fonts::TextHeight(const TFont& font) {
    SelectObject(measuring_, Font(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measuring_, &metrics);
    return metrics.tmHeight;
}

// The hidden edit box in `font` with `width` pixels for its text. Its margins
// are none, and the width its frame takes is found once by asking it.
HWND Win32Fonts::measuringEdit(const TFont& font, int width) {
    if (!edit_) {
        // Without ES_AUTOHSCROLL a multiline edit box wraps words at its width, which is what
        // LayOut relies on.
        edit_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                1000, 1000, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!edit_)
            throw Exception("文字を配置するウィンドウを作成できません"_sjis);
        // Zero stands for the largest limit the system allows, not for no text.
        SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    }
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(font)), FALSE);
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // Negative means not measured yet. If a box 1000 wide leaves 998 for text, the inset is 2, and
    // a later request for 200 makes the box 202 wide.
    if (editInset_ < 0) {
        MoveWindow(edit_, 0, 0, 1000, 1000, FALSE);
        RECT text{};
        SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        editInset_ = std::max(0, 1000 - static_cast<int>(text.right - text.left));
    }
    MoveWindow(edit_, 0, 0, std::max(width, 1) + editInset_, 1000, FALSE);
    return edit_;
}

std::vector<std::string> Win32Fonts::LayOut(const std::vector<std::string>& paragraphs,
                                            const TFont& font, bool wordWrap, int width) {
    if (!wordWrap || paragraphs.empty())
        return paragraphs; // unwrapped, a paragraph is a line
    const std::wstring text = joined(paragraphs);
    HWND edit = measuringEdit(font, width);
    SetWindowTextW(edit, text.c_str());
    const auto count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (LRESULT line = 0; line < count; ++line) {
        const auto start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        const auto length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        // A start past the end would make substr throw. One equal to the size is allowed: it is
        // the empty line of an empty last paragraph.
        if (start < 0 || static_cast<std::size_t>(start) > text.size())
            break;
        lines.push_back(
            Cp932FromWide(text.substr(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(std::max<LRESULT>(length, 0)))));
    }
    // Left empty, the box has no old text to wrap again when the next call changes its font and
    // width.
    SetWindowTextW(edit, L"");
    return lines;
}
