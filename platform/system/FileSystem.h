// The file layer: whole files read by a path as the system forms it.
//
// Such a path is a byte string in code page 932 that may have come from a
// settings file written on Windows. So "\" counts as a separator (except as
// the second byte of a double-byte character), the name is converted to UTF-8
// for the file system (on Windows on to its wide characters), and a path
// component whose case differs from the name on disk is found when no exact
// match exists (ASCII letters only; kana and kanji have no case; Windows'
// file systems find it themselves). A path that begins with the executable's
// folder keeps that folder's bytes as they are: it is the file system's own
// name, not text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The path of this file system (UTF-8, "/" separators) that `path` names:
// each component taken as it stands when it exists, otherwise the first name
// in its folder (in byte order) that equals it but for the case of ASCII
// letters. Components after one that is not found stay as given. On Windows
// every component stays as given: the file system ignores case itself.
std::string NativePath(std::string_view path);

// NativePath's answer for `path`, each part after the executable's folder
// spelt as the file system holds it: on Linux NativePath's own (it looks up a
// part under another case), on Windows, whose file systems find a name
// whatever its case, the name as its folder lists it. A part that is not
// found, and those after it, stay as given. For telling that a name is a
// file's only but for the case of its letters, which works on Windows but not
// on every system the same folder is shipped for.
std::string NameOnDisk(std::string_view path);

// A name of this file system (NativePath's form, the executable's folder, a
// program argument: UTF-8 on Windows too) as the standard library's path, and
// back. The library would take a narrow name on Windows for the ANSI code
// page's.
std::filesystem::path FileSystemPath(std::string_view name);
std::string FileSystemName(const std::filesystem::path& path);

enum class FileStatus {
    Read,       // the file was read whole
    Missing,    // nothing by that name, a folder by that name, or an empty path
    Unreadable, // something by that name exists but cannot be read: no access,
                // a socket, device or pipe, a loop of links, a read error
};

struct FileContents {
    FileStatus Status;
    std::string Bytes; // the whole file when Status is Read; empty otherwise
};

// Reads the whole file at `path`. Never throws for a file that cannot be read:
// the status says why. Only regular files are read (on Windows files on a
// disk), so a device or pipe never blocks nor feeds an endless stream. On
// Windows the file is opened letting others read, write and delete it, and
// one that another program holds without sharing is unreadable.
FileContents ReadWholeFile(std::string_view path);

// Reads the whole file at `path`; throws EFOpenError, naming `path`, when it is
// missing or cannot be read.
std::string ReadWholeFileOrThrow(std::string_view path);

// Reads at most `limit` bytes from the start of the file at `path`, with the
// statuses of ReadWholeFile; nothing beyond them is read or held, whatever the
// file's size. Ask for one byte more than a size bound to tell a file within
// it from a larger one.
FileContents ReadFileHead(std::string_view path, std::size_t limit);

// The same, throwing EFOpenError, naming `path`, when the file is missing or
// cannot be read.
std::string ReadFileHeadOrThrow(std::string_view path, std::size_t limit);

// One state of a file: which file it is, its size, and when its contents
// (mtime) and its contents or attributes (ctime) last changed, in nanoseconds.
// A change to the file gives a different stamp once the file system's clock
// has moved on from the stamp's ctime.
// On Windows the device is the volume's serial number, the inode the file's
// index on it, and the times its last write and change times.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0;
    std::int64_t Changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (as the system forms it); nullopt
// when there is none that could be read.
std::optional<FileStamp> ReadFileStamp(std::string_view path);
