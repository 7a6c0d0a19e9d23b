// Text of the system: byte strings in code page 932 (Shift-JIS as Windows
// extends it), held in std::string and compared byte for byte. These helpers
// convert at the boundaries with the outside world, which speaks UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// True for a byte that starts a double-byte character of code page 932
// (0x81-0x9F and 0xE0-0xFC). The byte after it is its second byte, which may
// look like "\", "]" or an ASCII letter and must not be taken for one.
constexpr bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that can be the second byte of a double-byte character.
constexpr bool isTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The length in bytes of the character that starts at `index`: 2 for a lead
// byte followed by a byte that can be its second, otherwise 1. A lead byte
// without a valid second byte is a character of its own, so that broken text
// cannot hide the "=", ";" or quote after it.
inline std::size_t charLength(std::string_view text, std::size_t index) {
    return isLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() &&
                   isTrailByte(static_cast<unsigned char>(text[index + 1]))
               ? 2
               : 1;
}

// True when the byte at `index` of `text` starts a character rather than
// being the second byte of a double-byte character. Scans from the start, as
// only a scan from a character boundary can tell.
bool isCharStart(std::string_view text, std::size_t index);

// The longest start of `text` of at most `maxBytes` bytes that does not split
// a double-byte character: where the limit falls between a character's two
// bytes, the lead byte is left out too. `text` itself when it is no longer.
std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes);

// Code page 932 to UTF-8. Never lossy for valid Shift-JIS (the user-defined
// area comes out as private-use characters); a byte that starts no valid
// character becomes U+FFFD and the conversion goes on after it.
std::string toUtf8(std::string_view ansi);

// `bytes` for display as UTF-8: each byte that starts no sequence, or one cut
// short, becomes U+FFFD, everything else is kept (an overlong form is left to
// the display, which shows it as U+FFFD too).
std::string validUtf8(std::string_view bytes);

// UTF-8 to code page 932. A character that code page 932 cannot hold, and a
// byte that is no valid UTF-8, become "?" (as Windows' own conversion does).
std::string fromUtf8(std::string_view utf8);

// A place in a text: 1-based line (lines end at CR LF, a lone CR or a lone LF)
// and 1-based column counted in characters as charLength cuts them (a
// double-byte character is one column, so is a byte that starts none).
struct TextPlace {
    int Line = 0;
    int Column = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// The first bytes of a text that are not code page 932 text, and where they lie.
struct BadBytes {
    TextPlace Place;
    std::string Bytes;
    friend bool operator==(const BadBytes&, const BadBytes&) = default;
};

// The first character of `text` that is not code page 932: a byte that is
// neither a single-byte character nor a lead byte (0x80, 0xA0, 0xFD-0xFF), a
// lead byte without a second byte after it (at the end, or before a byte such
// as "=" or a line end, which stay characters of their own), or a two-byte code
// that the code page leaves unassigned. `Bytes` holds that one byte, or both
// bytes of the unassigned code. Valid exactly where toUtf8 converts without a
// U+FFFD; the user-defined area 0xF040-0xF9FC is valid. nullopt when the whole
// text is valid, the empty text included.
std::optional<BadBytes> FirstInvalidCp932(std::string_view text);

// The first character of `text` (as charLength cuts it: a byte, or a lead
// byte and its second byte) for which `wanted` is true, and where it lies, in
// `Bytes` and `Place`; nullopt when there is none.
std::optional<BadBytes> FindCharacter(std::string_view text,
                                      const std::function<bool(std::string_view)>& wanted);

// True when `text` is plainly UTF-8 rather than Shift-JIS: it holds at least
// one multi-byte UTF-8 sequence (a byte order mark is one) and every byte above
// 0x7F belongs to a well-formed sequence (no overlong form, no surrogate,
// nothing above U+10FFFF, none cut short). False for pure ASCII, which is both,
// and for the empty text. A short Shift-JIS text of half-width katakana can be
// well-formed UTF-8 too ("ﾃｽ" is 0xC3 0xBD, "ý"), and is then taken for it.
bool LooksLikeUtf8(std::string_view text);

// A character of code page 932 that JIS X 0208 lacks, and where it lies.
struct OutsideJis {
    TextPlace Place;
    std::string Utf8;
    friend bool operator==(const OutsideJis&, const OutsideJis&) = default;
};

// The first character of `text` that code page 932 has and JIS X 0208 does
// not, which Shift-JIS readers other than Windows' may garble: NEC's special
// characters (row 13, 0x8740-0x879C, such as ① and ㈱), the NEC-selected IBM
// extensions (0xED40-0xEEFC), the IBM extensions (0xFA40-0xFC4B) and the
// user-defined area (0xF040-0xF9FC). Judged by the code, not the character:
// NEC's "≒" at 0x8790 is reported although JIS X 0208 has "≒" at 0x81E0.
// `Utf8` is the character as toUtf8 gives it (a private-use character for the
// user-defined area). Single-byte characters (ASCII, half-width katakana) are
// never reported, and bytes that FirstInvalidCp932 reports are passed over.
// nullopt when there is no such character.
std::optional<OutsideJis> FirstOutsideJisX0208(std::string_view text);

// The system's texts are written in UTF-8 in the sources and used in code
// page 932: "終了しますか？"_sjis.
inline std::string operator""_sjis(const char* utf8, std::size_t length) {
    return fromUtf8(std::string_view(utf8, length));
}
