// Text and names as Windows' wide-character calls take and give them (UTF-16),
// converted by the system's own code page 932 and by UTF-8 with the same
// replacements as toUtf8 and fromUtf8.
#pragma once

#include <string>
#include <string_view>

// Code page 932 to UTF-16; a byte that starts no valid character becomes
// U+FFFD and the conversion goes on after it.
std::wstring WideFromCp932(std::string_view ansi);

// UTF-16 to code page 932; a character that it cannot hold, a lone surrogate
// included, becomes "?" (a pair becomes one "?"). No near character is
// taken in place of a missing one ("é" is "?", not "e"), but the JIS tables'
// forms of the code page's characters are taken for them ("〜" U+301C is
// 0x81 0x60), as fromUtf8 takes them on Linux.
std::string Cp932FromWide(std::wstring_view wide);

// UTF-8 to UTF-16; each broken sequence becomes U+FFFD, cut as fromUtf8 cuts it.
std::wstring WideFromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
