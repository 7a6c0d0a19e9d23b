// Folder names a user can give, as the file system spells them (on Windows,
// the UTF-8 of their wide names): some
// that code page 932 holds, some it cannot, one whose "〜" it would turn into
// another character, and bytes that are no UTF-8 at all.
#pragma once

#include <string>

struct FolderName {
    const char* name;
    std::string bytes;
};

inline const FolderName folderNames[] = {
    {"Accent", "café"},
    {"JapaneseWithSpace", "漫画 サンプル"},
    {"WaveDash", "見本〜"},
    {"Korean", "한국어"},
    {"Emoji", "📚"},
#ifndef _WIN32
    // Windows' names are wide characters, always UTF-8 in the system's form.
    {"NotUtf8", "\xFF\xFE\x81\\"},
#endif
};
