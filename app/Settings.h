// The keys that the viewer reads from its settings file, each once, with its
// section and the default that stands for a key that is missing (or, for a
// number, not a number). The viewer reads through them; koma-check knows the
// settings file's sections and keys from them and tells their defaults.
//
// A key of one comic is named with the comic's number between a prefix and a
// suffix ("Data" 3 "" is Data3, "Comic" 3 "_X" is Comic3_X), for comics 1 to
// MaxComics. Defaults are UTF-8 (the system's text is Shift-JIS: convert
// before use). No platform header is needed.
#pragma once

#include <string>

struct TSettingKey {
    const char* Section;
    const char* Prefix;
    const char* Suffix = nullptr; // a key of one comic has one, "" at least
    bool Number = false;
    int NumberDefault = 0;
    const char* TextDefault = ""; // UTF-8

    constexpr bool PerComic() const { return Suffix != nullptr; }
    // The key's name; for a key of one comic, comic n's.
    std::string Name(int n = 0) const {
        return PerComic() ? Prefix + std::to_string(n) + Suffix : Prefix;
    }
    // "Section/Name", as a report names the key.
    std::string Path(int n = 0) const { return std::string(Section) + "/" + Name(n); }
};

namespace Settings {

inline constexpr TSettingKey Title{"Application", "Title", nullptr, false, 0, "タイトル"};
// How many comics the catalogue holds (cut to MaxComics).
inline constexpr TSettingKey MaxComicNum{"Application", "MaxComicNum", nullptr, true, 6};
// Comic n's texts, in the data folder. A comic without its own purchase-text
// setting reads the first story's default.
inline constexpr TSettingKey DataFile{"FileName", "Data", "", false, 0, "Data1.txt"};
inline constexpr TSettingKey StoryFile{"FileName", "Story", "", false, 0, "Story1.txt"};
inline constexpr TSettingKey BuyFile{"FileName", "Buy", "", false, 0, "Story1.txt"};
// The thumbnails' one size, and each one's top-left corner on the selection
// screen: by default all of them on one another.
inline constexpr TSettingKey ThumbnailWidth{"Size", "Width", nullptr, true, 96};
inline constexpr TSettingKey ThumbnailHeight{"Size", "Height", nullptr, true, 134};
inline constexpr TSettingKey ThumbnailX{"Position", "Comic", "_X", true, 45};
inline constexpr TSettingKey ThumbnailY{"Position", "Comic", "_Y", true, 45};
// Comic n's title as a screen reader speaks it (the titles are otherwise
// only pictures); without one its thumbnail is "作品 n".
inline constexpr TSettingKey SpokenTitle{"Speech", "Title", "", false, 0, ""};

// Every key the viewer reads, in the order of the sections in a settings file.
inline constexpr TSettingKey All[] = {Title,      MaxComicNum,    DataFile,        StoryFile,
                                      BuyFile,    ThumbnailWidth, ThumbnailHeight, ThumbnailX,
                                      ThumbnailY, SpokenTitle};

} // namespace Settings
