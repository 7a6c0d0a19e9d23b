// How UTF-8 sequences are cut, for the conversions of the code page: the same
// on every system, so that broken text gives the same replacements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// U+FFFD, which stands for bytes that are no character.
inline constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence that a lead byte announces; 1 for ASCII and
// for a byte that cannot start one.
inline std::size_t announcedUtf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// Length of the UTF-8 sequence at `bytes` as far as it goes: the announced
// length when all its continuation bytes are there, otherwise how many are,
// so that a broken sequence is passed over byte by byte.
inline std::size_t utf8SequenceLength(const char* bytes, std::size_t available) {
    const std::size_t length = announcedUtf8Length(static_cast<unsigned char>(bytes[0]));
    for (std::size_t i = 1; i < length; ++i)
        if (i >= available || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return i;
    return length;
}

// Length of the well-formed UTF-8 sequence that starts `bytes` (1 for ASCII),
// or 0 when none does: the ranges of the second byte rule out overlong forms,
// surrogates and code points above U+10FFFF.
inline std::size_t wellFormedUtf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return 1;
    const std::size_t length = announcedUtf8Length(lead);
    if (length == 1 || bytes.size() < length)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < lowest || second > highest)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Appends the code point `c` (at most U+10FFFF) to `out` in UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
