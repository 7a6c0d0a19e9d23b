// Text of the system: byte strings in code page 932 (Shift-JIS as Windows
// extends it), held in std::string and compared byte for byte. These helpers
// convert at the boundaries with the outside world, which speaks UTF-8.
#pragma once

#include <cstddef>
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

// The system's texts are written in UTF-8 in the sources and used in code
// page 932: "終了しますか？"_sjis.
inline std::string operator""_sjis(const char* utf8, std::size_t length) {
    return fromUtf8(std::string_view(utf8, length));
}
