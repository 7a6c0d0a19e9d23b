// The text of the last settings file read, kept between reads so that the
// thirty reads of a start-up open the file once.
//
// The text is kept while the file's stamp (FileStamp: which file, its size,
// its change times) is the one it was read with, and only once the file has
// settled: a file read within two seconds of its last change (its stamp's
// change time against the clock) is read afresh every time, because it could
// change again within the file system's clock resolution without changing its
// stamp (FAT keeps times to two seconds). So every read gives what reading the
// file afresh gives, on any file system whose times step by two seconds or
// less.
#pragma once

#include "FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The clock the cache judges a file's settling by: nanoseconds since 1970,
// as FileStamp's times count.
using ProfileClock = std::function<std::int64_t()>;

// What the cache reads through. The system's are ReadFileStamp, ReadFileHead
// and the system's clock; a test gives its own file system and clock.
struct ProfileSources {
    std::function<std::optional<FileStamp>(const std::string& path)> Stamp;
    std::function<FileContents(const std::string& path, std::size_t limit)> Read;
    ProfileClock Now;

    static ProfileSources System();
};

class ProfileCache {
public:
    // How long after its last change a file is read afresh each time.
    static constexpr std::int64_t SettlingNanoseconds = 2'000'000'000;

    explicit ProfileCache(ProfileSources sources) : sources_(std::move(sources)) {}

    // The settings text (ProfileText) of the first MaxProfileBytes of the file
    // at `path`; null when the file is missing, a folder or unreadable.
    std::shared_ptr<const std::string> Text(const std::string& path);

    // Replaces the clock; returns the one it replaced.
    ProfileClock SetClock(ProfileClock now);

private:
    struct Kept {
        std::string path;
        FileStamp stamp;
        std::shared_ptr<const std::string> text;
    };

    ProfileSources sources_;
    std::mutex mutex_;
    std::optional<Kept> kept_;
};
