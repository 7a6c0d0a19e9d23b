// What the running system says about where things are: the executable's path
// and the folder that stands in for the Windows directory.
#pragma once

#include <optional>
#include <string>

// The full path of the running executable, in code page 932.
std::string ExeName();

// The folder of the running executable, ending in "/".
std::string ExeFolder();

// The stand-in for the Windows directory (GetWindowsDirectoryA): the folder
// of system-wide settings files, "/etc" on this platform, without a final
// separator. A profile read given a file name without a folder looks there.
std::string WindowsDirectory();

// Replaces the answer of ExeName while it lives; for tests, which need
// executables of other names and places. Not for nesting across threads.
class ScopedExeName {
public:
    explicit ScopedExeName(std::string exeName);
    ~ScopedExeName();
    ScopedExeName(const ScopedExeName&) = delete;
    ScopedExeName& operator=(const ScopedExeName&) = delete;

private:
    std::optional<std::string> previous_;
};

// Replaces the answer of WindowsDirectory while it lives; for tests.
class ScopedWindowsDirectory {
public:
    explicit ScopedWindowsDirectory(std::string directory);
    ~ScopedWindowsDirectory();
    ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
    ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

private:
    std::optional<std::string> previous_;
};
