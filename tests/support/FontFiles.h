// The font files a test's process holds: open through a descriptor, as the
// program's FreeType reads them, or mapped, as FreeType alone would.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

inline bool isFontFile(const std::string& file) {
    for (const char* suffix : {".ttf", ".otf", ".ttc", ".pfb"})
        if (file.ends_with(suffix))
            return true;
    return false;
}

inline std::set<std::string> fontFilesOpen() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        const std::string file = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && isFontFile(file))
            files.insert(file);
    }
    return files;
}

inline std::set<std::string> fontFilesMapped() {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && isFontFile(line.substr(path)))
            files.insert(line.substr(path));
    }
    return files;
}
