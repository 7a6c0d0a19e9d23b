#include "SystemPaths.h"

#include "CodePage.h"

#include <filesystem>
#include <system_error>

namespace {

std::optional<std::string> exeNameOverride;
std::optional<std::string> windowsDirectoryOverride;

// The folder part of a path as this file system separates it: up to and
// including the last "/".
std::string_view nativeFolder(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The executable does not move while it runs: ask the system once.
const std::string& runningExeName() {
    static const std::string name = [] {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string() : SystemExeName(path.native());
    }();
    return name;
}

} // namespace

std::string SystemExeName(std::string_view nativePath) {
    const std::string_view folder = nativeFolder(nativePath);
    return std::string(folder) + fromUtf8(nativePath.substr(folder.size()));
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
    return windowsDirectoryOverride.value_or("/etc");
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
