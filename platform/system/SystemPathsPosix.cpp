// The executable's paths on Linux.
#include "NativeSystem.h"

#include <filesystem>
#include <system_error>

std::string_view nativeSeparators() {
    return "/";
}

std::string runningExePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.native();
}

// Linux has no Windows directory: system-wide settings live in /etc.
std::string systemWindowsDirectory() {
    return "/etc";
}
