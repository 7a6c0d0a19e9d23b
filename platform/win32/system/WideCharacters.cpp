#include "WideCharacters.h"

#include "CodePage.h"
#include "Utf8Sequence.h"

#include <climits>
#include <stdexcept>
#include <windows.h>

namespace {

constexpr unsigned codePage932 = 932;
constexpr wchar_t replacement = 0xFFFD;

int checkedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long for the system's conversion");
    return static_cast<int>(size);
}

// The single bytes that code page 932 leaves unassigned, which Windows' table
// maps to private-use characters all the same.
bool isUnassignedSingleByte(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

// Appends `ansi` converted whole to `wide`; false, appending nothing, when the
// system finds a character that it cannot convert.
bool convertStrictly(std::string_view ansi, std::wstring& wide) {
    if (ansi.empty())
        return true;
    const int length = checkedLength(ansi.size());
    const int count =
        MultiByteToWideChar(codePage932, MB_ERR_INVALID_CHARS, ansi.data(), length, nullptr, 0);
    if (count <= 0)
        return false;
    const std::size_t start = wide.size();
    wide.resize(start + static_cast<std::size_t>(count));
    MultiByteToWideChar(codePage932, MB_ERR_INVALID_CHARS, ansi.data(), length, wide.data() + start,
                        count);
    return true;
}

// True when every character of `ansi`, as charLength cuts it, can be one: no
// lead byte without its second byte and no unassigned single byte.
bool mayConvertWhole(std::string_view ansi) {
    for (std::size_t i = 0; i < ansi.size();) {
        const std::size_t length = charLength(ansi, i);
        const auto first = static_cast<unsigned char>(ansi[i]);
        if (length == 1 && (isLeadByte(first) || isUnassignedSingleByte(first)))
            return false;
        i += length;
    }
    return true;
}

void appendCodePoint(std::wstring& wide, char32_t code) {
    if (code < 0x10000) {
        wide += static_cast<wchar_t>(code);
        return;
    }
    code -= 0x10000;
    wide += static_cast<wchar_t>(0xD800 + (code >> 10));
    wide += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

} // namespace

std::wstring WideFromCp932(std::string_view ansi) {
    std::wstring wide;
    wide.reserve(ansi.size());
    if (mayConvertWhole(ansi) && convertStrictly(ansi, wide))
        return wide;
    // Character by character: a byte that starts none is replaced and the
    // conversion goes on with the byte after it.
    wide.clear();
    for (std::size_t i = 0; i < ansi.size();) {
        const std::size_t length = charLength(ansi, i);
        const auto first = static_cast<unsigned char>(ansi[i]);
        const bool single = length == 1 && !isLeadByte(first) && !isUnassignedSingleByte(first);
        if ((length == 2 || single) && convertStrictly(ansi.substr(i, length), wide)) {
            i += length;
        } else {
            wide += replacement;
            ++i;
        }
    }
    return wide;
}

// The character of code page 932 that `unit` stands for, as Linux's
// conversion takes it: the JIS tables' forms of nine characters that
// Microsoft's table gives other code points ("〜" U+301C for its "～" U+FF5E,
// "−" U+2212 for "－" U+FF0D, ...) are those characters; the code points that
// Windows' table alone gives to bytes that start no character are none.
wchar_t codePageCharacter(wchar_t unit) {
    switch (unit) {
    case 0x00A2:
        return 0xFFE0; // ¢
    case 0x00A3:
        return 0xFFE1; // £
    case 0x00A5:
        return 0x005C; // ¥, the backslash's byte
    case 0x00AC:
        return 0xFFE2; // ¬
    case 0x2014:
        return 0x2015; // —
    case 0x2016:
        return 0x2225; // ‖
    case 0x203E:
        return 0x007E; // ‾, the tilde's byte
    case 0x2212:
        return 0xFF0D; // −
    case 0x301C:
        return 0xFF5E; // 〜
    case 0x0080:
    case 0xF8F0:
    case 0xF8F1:
    case 0xF8F2:
    case 0xF8F3:
        return replacement;
    default:
        return unit;
    }
}

std::string Cp932FromWide(std::wstring_view wide) {
    // A surrogate, paired or not, is no character of the code page: one "?".
    std::wstring characters;
    characters.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            characters += replacement;
            if (unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                wide[i + 1] <= 0xDFFF)
                ++i;
        } else {
            characters += codePageCharacter(unit);
        }
    }
    if (characters.empty())
        return {};
    const int length = checkedLength(characters.size());
    const int count = WideCharToMultiByte(codePage932, WC_NO_BEST_FIT_CHARS, characters.data(),
                                          length, nullptr, 0, "?", nullptr);
    if (count <= 0)
        throw std::runtime_error("the system cannot convert to code page 932");
    std::string ansi(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(codePage932, WC_NO_BEST_FIT_CHARS, characters.data(), length, ansi.data(),
                        count, "?", nullptr);
    return ansi;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = wellFormedUtf8Length(utf8.substr(i));
        if (length == 0) {
            wide += replacement;
            i += utf8SequenceLength(utf8.data() + i, utf8.size() - i);
            continue;
        }
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
        char32_t code = length == 1   ? at(0)
                        : length == 2 ? at(0) & 0x1Fu
                        : length == 3 ? at(0) & 0x0Fu
                                      : at(0) & 0x07u;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (at(k) & 0x3Fu);
        appendCodePoint(wide, code);
        i += length;
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int length = checkedLength(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        throw std::runtime_error("the system cannot convert to UTF-8");
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), count, nullptr, nullptr);
    return utf8;
}
