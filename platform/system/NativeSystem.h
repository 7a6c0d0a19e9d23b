// What the system layer asks of the operating system. The files ending in
// Posix (with CodePageIconv) answer on Linux; those ending in Windows, in
// platform/win32/system/ with the rest of what includes the Win32 API,
// answer on Windows. Everything else in the layer is the same on both.
#pragma once

#include "FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- files: `native` is a path as NativePath gives it ----

// The file system's path for `exact`, the path joined from `folder` (the
// executable's folder or empty) and the UTF-8 `parts` after it: `exact`
// itself where the file system finds names whatever their case, otherwise
// each part looked up case-blind as NativePath says.
std::string resolveNativePath(const std::string& exact, const std::string& folder,
                              const std::vector<std::string>& parts);

// `native` with each part from its byte `from` on ("/" between them) spelt
// as its folder lists it, up to the first part not found.
std::string spelledOnDisk(const std::string& native, std::size_t from);

// Reads at most `limit` bytes of the regular file `native` (not empty).
FileContents readNativeFileHead(const std::string& native, std::size_t limit);

// The stamp of the regular file `native` (not empty).
std::optional<FileStamp> readNativeFileStamp(const std::string& native);

// One read of an open file into `buffer` of `size` bytes: the count read, 0 at
// its end, nullopt for a read error.
using ReadSome = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// Reads an open file until its end or `limit` bytes, straight into the
// contents: first as much as `sizeHint`, the size the system gave, says,
// then any more there is, since the file may grow or shrink while it is read.
FileContents readChunks(std::uint64_t sizeHint, std::size_t limit, const ReadSome& readSome);

// ---- the executable's paths ----

// The file system's bytes that separate a folder from what is in it: "/" on
// Linux, "\" and "/" on Windows.
std::string_view nativeSeparators();

// The file system's name of the running executable (on Windows the UTF-8 form
// of its wide name); empty when the system does not tell.
std::string runningExePath();

// The program's arguments after its name as the file system names things:
// argv as it is on Linux, the UTF-8 of the wide command line on Windows
// (argv there holds only what the ANSI code page can).
std::vector<std::string> nativeArguments(int argc, char** argv);

// The folder of system-wide settings files, without a final separator.
std::string systemWindowsDirectory();

// ---- the program's output ----

// Writes the UTF-8 `text` to `stream`: its bytes, or on a Windows console its
// characters.
void writeNativeText(std::FILE* stream, std::string_view text);
