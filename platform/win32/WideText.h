// The system's text (code page 932) in Windows' own wide characters and back,
// for every text the Win32 backend hands to the window system: titles, drawn
// text, a text box's contents, a box's caption and message.
#pragma once

#include <string>
#include <string_view>

// Code page 932 to UTF-16, as the platform reads it everywhere (see toUtf8):
// the user-defined area as private-use characters, a byte that starts no
// valid character as U+FFFD.
std::wstring ToWide(std::string_view cp932);
// UTF-16 to code page 932; a character the code page lacks becomes "?".
std::string FromWide(std::wstring_view wide);
