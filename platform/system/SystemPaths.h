// What the running system says about where things are: the executable's path
// and the folder that stands in for the Windows directory.
//
// The executable's folder is a name that the file system gave us, not text:
// it is kept byte for byte, whatever its characters (UTF-8 or not), and every
// path formed from it reaches the file system with those bytes unchanged. The
// file layer and the display conversion below recognise it at the start of a
// path; everything after it is the system's own text, in code page 932.
//
// On Windows, whose names are wide characters, the folder is kept as the UTF-8
// of its wide name, with "/" after each folder (a "\" there could be taken for
// the second byte of a double-byte character), and reaches the file system as
// that wide name again: "C:/Users/José/見本〜/" works, although code page 932
// holds no "é" and would turn "〜" into "～".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The full path of the running executable as the system tells it
// (/proc/self/exe, GetModuleFileNameW): ExeFolder() followed by the file name
// in code page 932 (the default settings name is derived from it as text:
// koma.exe reads Koma.ini).
std::string ExeName();

// The folder of the running executable, ending in "/", as the file system
// names it.
std::string ExeFolder();

// The system's form of the executable path `nativePath` (on Windows the UTF-8
// of its wide name, with "\" or "/" after each folder): the folder's bytes as
// they are, up to and including the last separator, each separator written
// "/", then the file name converted from UTF-8 to code page 932.
std::string SystemExeName(std::string_view nativePath);

// `text`, a string of the system that may contain paths formed from the
// executable's folder, as UTF-8 for a person to read: the folder's bytes as
// UTF-8 (a byte that is no valid UTF-8 shows as U+FFFD), the rest converted
// from code page 932.
std::string DisplayText(std::string_view text);

// The Windows directory (GetWindowsDirectoryW, in code page 932), or its
// stand-in on Linux, "/etc": the folder of system-wide settings files, without
// a final separator. A profile read given a file name without a folder looks
// there.
std::string WindowsDirectory();

// Replaces the answer of ExeName (and so ExeFolder) while it lives; for tests,
// which need executables of other names and places. Not for nesting across
// threads.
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
