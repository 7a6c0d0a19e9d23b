// Folder names a Linux user can give, as the file system spells them: some
// that code page 932 holds, some it cannot, one whose "〜" it would turn into
// another character, and bytes that are no UTF-8 at all.
#pragma once

#include <string>

struct FolderName {
    const char* name;
    std::string bytes;
};

inline const FolderName folderNames[] = {
    {"Accent", "café"},     {"JapaneseWithSpace", "漫画 サンプル"},
    {"WaveDash", "見本〜"}, {"Korean", "한국어"},
    {"Emoji", "📚"},         {"NotUtf8", "\xFF\xFE\x81\\"},
};
