#include "FileSystem.h"

#include "CodePage.h"
#include "Exception.h"
#include "SysUtils.h"
#include "SystemPaths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool exists(const std::string& nativePath) {
    struct stat info {};
    return lstat(nativePath.c_str(), &info) == 0;
}

// The name in `folder` that equals `name` but for case; empty when none does.
std::string findIgnoringCase(const std::string& folder, std::string_view name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view candidate = entry->d_name;
        if (SameText(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

// Splits a code page 932 path at "\" and "/" and converts each part to UTF-8.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += charLength(path, i)) {
        if (path[i] == '\\' || path[i] == '/') {
            parts.push_back(toUtf8(path.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(toUtf8(path.substr(start)));
    return parts;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string NativePath(std::string_view path) {
    // The executable's folder is the file system's own name: it is used as it
    // stands, and only what follows it is the system's text.
    const std::string exeFolder = ExeFolder();
    const std::string folder = !exeFolder.empty() && path.starts_with(exeFolder) ? exeFolder : "";
    const std::vector<std::string> parts = splitPath(path.substr(folder.size()));
    std::string exact = folder;
    for (std::size_t i = 0; i < parts.size(); ++i)
        exact += (i > 0 ? "/" : "") + parts[i];
    if (exact.empty() || exists(exact))
        return exact;

    // Without a folder, parts[0] is empty for an absolute path.
    std::string resolved;
    bool found = true; // every component so far is on disk
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string prefix = i == 0 ? folder : resolved + "/";
        std::string part = parts[i];
        if (found && !part.empty() && part != "." && part != ".." && !exists(prefix + part)) {
            const std::string match = findIgnoringCase(prefix.empty() ? "." : prefix, part);
            found = !match.empty();
            if (found)
                part = match;
        }
        resolved = prefix + part;
    }
    return resolved;
}

FileContents ReadWholeFile(std::string_view path) {
    return ReadFileHead(path, std::numeric_limits<std::size_t>::max());
}

std::string ReadWholeFileOrThrow(std::string_view path) {
    return ReadFileHeadOrThrow(path, std::numeric_limits<std::size_t>::max());
}

std::string ReadFileHeadOrThrow(std::string_view path, std::size_t limit) {
    FileContents contents = ReadFileHead(path, limit);
    if (contents.Status != FileStatus::Read)
        throw EFOpenError(std::string(path));
    return std::move(contents.Bytes);
}

FileContents ReadFileHead(std::string_view path, std::size_t limit) {
    const std::string native = NativePath(path);
    if (native.empty())
        return {FileStatus::Missing, {}};
    // Non-blocking, so that opening a pipe returns at once instead of waiting
    // for a writer; the pipe is then refused as no regular file.
    const FileDescriptor file(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return {errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable,
                {}};
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return {FileStatus::Unreadable, {}};
    if (S_ISDIR(info.st_mode))
        return {FileStatus::Missing, {}};
    if (!S_ISREG(info.st_mode))
        return {FileStatus::Unreadable, {}};

    std::string bytes;
    // The size is a hint only: the file may grow or shrink while it is read.
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t count =
            read(file.get(), buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {FileStatus::Unreadable, {}};
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return {FileStatus::Read, std::move(bytes)};
}

std::optional<FileStamp> ReadFileStamp(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat info {};
    if (native.empty() || stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}
