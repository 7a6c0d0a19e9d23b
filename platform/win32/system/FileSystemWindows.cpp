// The file layer on Windows: wide-character names, and the file system's own
// case-blind lookup.
#include "NativeSystem.h"
#include "WideCharacters.h"

#include <algorithm>
#include <windows.h>

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opens `native` for `access`, letting others read, write and delete it
// meanwhile, as a file is opened to be read whole.
HANDLE openShared(const std::string& native, DWORD access) {
    return CreateFileW(WideFromUtf8(native).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// True for an error of opening that means nothing by that name exists.
bool meansMissing(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
        return true;
    default:
        return false;
    }
}

bool isDirectory(const std::string& native) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(native).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The information of an open handle when it is a regular file on a disk (no
// device, pipe or console, no folder), with the volume's serial number: Wine
// asks its mount manager for that, a millisecond or more.
std::optional<BY_HANDLE_FILE_INFORMATION> regularFileInformation(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return information;
}

// The size of an open handle when it is a regular file on a disk; without the
// volume, which reading needs not.
std::optional<std::uint64_t> regularFileSize(HANDLE file) {
    FILE_STANDARD_INFO standard{};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
        standard.Directory)
        return std::nullopt;
    return static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
}

std::uint64_t joined(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

// A time of the file system (100-nanosecond ticks since 1601) in nanoseconds
// since 1970, as Linux counts.
std::int64_t nanoseconds(std::int64_t ticks) {
    constexpr std::int64_t ticksFrom1601To1970 = 116'444'736'000'000'000;
    return (ticks - ticksFrom1601To1970) * 100;
}

} // namespace

std::string resolveNativePath(const std::string& exact, const std::string&,
                              const std::vector<std::string>&) {
    return exact;
}

std::string spelledOnDisk(const std::string& native, std::size_t from) {
    std::string spelled = native.substr(0, std::min(from, native.size()));
    for (std::size_t start = spelled.size(); start < native.size();) {
        const std::size_t end = std::min(native.find('/', start), native.size());
        const std::string part = native.substr(start, end - start);
        std::string listed = part;
        // A drive ("C:") is kept as given, and so is a name with a wildcard,
        // which would make the search a pattern: no file's name holds either.
        if (!part.empty() && part != "." && part != ".." &&
            part.find_first_of(":*?") == std::string::npos) {
            WIN32_FIND_DATAW found{};
            const HANDLE search = FindFirstFileW(WideFromUtf8(spelled + part).c_str(), &found);
            if (search == INVALID_HANDLE_VALUE)
                return spelled + native.substr(start);
            FindClose(search);
            listed = Utf8FromWide(found.cFileName);
        }
        spelled += listed;
        if (end < native.size())
            spelled += '/';
        start = end + 1;
    }
    return spelled;
}

FileContents readNativeFileHead(const std::string& native, std::size_t limit) {
    const FileHandle file(openShared(native, GENERIC_READ));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file; it is missing as one.
        return {meansMissing(error) || isDirectory(native) ? FileStatus::Missing
                                                           : FileStatus::Unreadable,
                {}};
    }
    const std::optional<std::uint64_t> fileSize = regularFileSize(file.get());
    if (!fileSize)
        return {FileStatus::Unreadable, {}};
    return readChunks(
        *fileSize, limit, [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            // One read takes at most a DWORD's count; the rest comes next.
            const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
            DWORD count = 0;
            if (!ReadFile(file.get(), buffer, asked, &count, nullptr))
                return std::nullopt;
            return count;
        });
}

std::optional<FileStamp> readNativeFileStamp(const std::string& native) {
    const FileHandle file(openShared(native, FILE_READ_ATTRIBUTES));
    if (file.get() == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<BY_HANDLE_FILE_INFORMATION> information =
        regularFileInformation(file.get());
    FILE_BASIC_INFO basic{};
    if (!information ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    return FileStamp{
        joined(0, information->dwVolumeSerialNumber),
        joined(information->nFileIndexHigh, information->nFileIndexLow),
        static_cast<std::int64_t>(joined(information->nFileSizeHigh, information->nFileSizeLow)),
        nanoseconds(basic.LastWriteTime.QuadPart), nanoseconds(basic.ChangeTime.QuadPart)};
}
