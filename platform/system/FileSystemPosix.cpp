// The file layer on Linux: POSIX calls, and a case-blind lookup of the names
// that the file system matches only exactly.
#include "NativeSystem.h"
#include "SysUtils.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

std::string resolveNativePath(const std::string& exact, const std::string& folder,
                              const std::vector<std::string>& parts) {
    if (exists(exact))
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

// resolveNativePath has found every part as the folder lists it.
std::string spelledOnDisk(const std::string& native, std::size_t) {
    return native;
}

FileContents readNativeFileHead(const std::string& native, std::size_t limit) {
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
    return readChunks(static_cast<std::uint64_t>(info.st_size), limit,
                      [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
                          for (;;) {
                              const ssize_t count = read(file.get(), buffer, size);
                              if (count >= 0)
                                  return static_cast<std::size_t>(count);
                              if (errno != EINTR)
                                  return std::nullopt;
                          }
                      });
}

std::optional<FileStamp> readNativeFileStamp(const std::string& native) {
    struct stat info {};
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}
