/*
 * Answers where the executable and the system-wide settings are, unless a file-wide override is
 * set. The Scoped objects set these overrides and must end in reverse order of creation, since
 * each puts back the value it found.
 */
#include "SystemPaths.h"

#include "CodePage.h"
#include "SysUtils.h"

#include <filesystem>
#include <system_error>

namespace {

std::optional<std::string> exeNameOverride;
std::optional<std::string> windowsDirectoryOverride;

} // namespace

std::string ExeName() {
    if (exeNameOverride)
        return *exeNameOverride;
    // With an error_code the call reports failure without throwing, and the result is then an
    // empty string.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : fromUtf8(path.string());
}

std::string ExeFolder() {
    return ExtractFilePath(ExeName());
}

std::string WindowsDirectory() {
    return windowsDirectoryOverride.value_or("/etc");
}

// An unset override is saved as such, so the destructor can bring back the real path.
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
