#include "SystemPaths.h"

#include "CodePage.h"
#include "NativeSystem.h"

#include <algorithm>

namespace {

std::optional<std::string> exeNameOverride;
std::optional<std::string> windowsDirectoryOverride;

// The folder part of a path as this file system separates it: up to and
// including the last separator.
std::string_view nativeFolder(std::string_view path) {
    const std::size_t last = path.find_last_of(nativeSeparators());
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

// The executable does not move while it runs: ask the system once.
const std::string& runningExeName() {
    static const std::string name = [] {
        const std::string path = runningExePath();
        return path.empty() ? path : SystemExeName(path);
    }();
    return name;
}

} // namespace

std::string SystemExeName(std::string_view nativePath) {
    const std::string_view folder = nativeFolder(nativePath);
    // Every separator is written "/", which no byte of a double-byte
    // character can be taken for.
    std::string system(folder);
    std::replace_if(
        system.begin(), system.end(),
        [](char c) { return nativeSeparators().find(c) != std::string_view::npos; }, '/');
    return system + fromUtf8(nativePath.substr(folder.size()));
}

std::string ExeName() {
    return exeNameOverride ? *exeNameOverride : runningExeName();
}

std::string ExeFolder() {
    return std::string(nativeFolder(ExeName()));
}

std::string DisplayText(std::string_view text) {
    const std::string folder = ExeFolder();
    std::string display;
    std::size_t start = 0;
    // The folder begins with "/", which is never the second byte of a
    // double-byte character, so a match always starts at a character.
    for (std::size_t found; !folder.empty() && (found = text.find(folder, start)) != text.npos;
         start = found + folder.size())
        display += toUtf8(text.substr(start, found - start)) + validUtf8(folder);
    return display + toUtf8(text.substr(start));
}

std::string WindowsDirectory() {
    if (windowsDirectoryOverride)
        return *windowsDirectoryOverride;
    return systemWindowsDirectory();
}

ScopedExeName::ScopedExeName(std::string exeName) : previous_(std::move(exeNameOverride)) {
    exeNameOverride = std::move(exeName);
}

ScopedExeName::~ScopedExeName() {
    exeNameOverride = std::move(previous_);
}

ScopedWindowsDirectory::ScopedWindowsDirectory(std::string directory)
    : previous_(std::move(windowsDirectoryOverride)) {
    windowsDirectoryOverride = std::move(directory);
}

ScopedWindowsDirectory::~ScopedWindowsDirectory() {
    windowsDirectoryOverride = std::move(previous_);
}
