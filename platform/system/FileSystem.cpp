#include "FileSystem.h"

#include "CodePage.h"
#include "Exception.h"
#include "NativeSystem.h"
#include "SystemPaths.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Splits a code page 932 path at "\" and "/" and converts each part to UTF-8.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Steps by character, so that a second byte 0x5C is not taken for a separator: "表" (0x95 0x5C)
    // is passed over whole.
    for (std::size_t i = 0; i < path.size(); i += charLength(path, i)) {
        if (path[i] == '\\' || path[i] == '/') {
            parts.push_back(toUtf8(path.substr(start, i - start)));
            start = i + 1;
        }
    }
    // Pushed even when empty, so there is at least one part: "\a\" gives "", "a" and "".
    parts.push_back(toUtf8(path.substr(start)));
    return parts;
}

} // namespace

std::string NativePath(std::string_view path) {
    // The executable's folder is the file system's own name: it is used as it
    // stands, and only what follows it is the system's text.
    const std::string exeFolder = ExeFolder();
    const std::string folder = !exeFolder.empty() && path.starts_with(exeFolder) ? exeFolder : "";
    const std::vector<std::string> parts = splitPath(path.substr(folder.size()));
    std::string exact = folder;
    // No "/" goes before parts[0]: it follows the folder directly, or is empty for an absolute
    // path, whose leading "/" comes with parts[1].
    for (std::size_t i = 0; i < parts.size(); ++i)
        exact += (i > 0 ? "/" : "") + parts[i];
    return exact.empty() ? exact : resolveNativePath(exact, folder, parts);
}

std::string NameOnDisk(std::string_view path) {
    const std::string native = NativePath(path);
    const std::string exeFolder = ExeFolder();
    return spelledOnDisk(
        native, !exeFolder.empty() && native.starts_with(exeFolder) ? exeFolder.size() : 0);
}

std::filesystem::path FileSystemPath(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string FileSystemName(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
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
    return readNativeFileHead(native, limit);
}

std::optional<FileStamp> ReadFileStamp(std::string_view path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return std::nullopt;
    return readNativeFileStamp(native);
}

FileContents readChunks(std::uint64_t sizeHint, std::size_t limit, const ReadSome& readSome) {
    // Straight into the contents: room first for the size the system gave
    // and one byte more, to find the end there; a file that has grown
    // meanwhile gets twice the room (64 KiB at least) each time it fills it.
    std::string bytes;
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit)
                break;
            const std::size_t room =
                filled == 0
                    ? static_cast<std::size_t>(std::min<std::uint64_t>(sizeHint, limit - 1)) + 1
                    : std::max(2 * filled, filled + 65536);
            bytes.resize(std::min(room, limit));
        }
        const std::optional<std::size_t> count =
            readSome(bytes.data() + filled, bytes.size() - filled);
        if (!count)
            return {FileStatus::Unreadable, {}};
        if (*count == 0)
            break;
        filled += *count;
    }
    bytes.resize(filled);
    // A file that shrank meanwhile keeps no room it did not fill.
    if (bytes.capacity() - filled > 65536)
        bytes.shrink_to_fit();
    return {FileStatus::Read, std::move(bytes)};
}
