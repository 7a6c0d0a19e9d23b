/*
 * Serves a file's converted text from memory while its path and stamp match the last one kept, and
 * otherwise reads it again. The mutex guards the kept entry and the clock; file access runs
 * outside it, so a slow file does not block other threads.
 */
#include "ProfileCache.h"

#include "Profile.h"

#include <chrono>
#include <utility>

ProfileSources ProfileSources::System() {
    return {[](const std::string& path) { return ReadFileStamp(path); },
            [](const std::string& path, std::size_t limit) { return ReadFileHead(path, limit); },
            [] {
                return std::int64_t{std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()};
            }};
}

std::shared_ptr<const std::string> ProfileCache::Text(const std::string& path) {
    const std::optional<FileStamp> before = sources_.Stamp(path);
    ProfileClock now;
    {
        const std::lock_guard lock(mutex_);
        if (kept_ && before && kept_->path == path && kept_->stamp == *before)
            return kept_->text;
        // Copied under the lock because SetClock may replace it meanwhile.
        now = sources_.Now;
    }
    const FileContents file = sources_.Read(path, MaxProfileBytes);
    if (file.Status != FileStatus::Read)
        return nullptr;
    auto text = std::make_shared<const std::string>(ProfileText(file.Bytes));
    // Kept only when nothing changed while the file was read and the file
    // has settled, so that its next change is bound to change its stamp.
    const bool keep =
        before && now() - before->Changed >= SettlingNanoseconds && sources_.Stamp(path) == before;
    // A file changed at 10 s and checked at 11.5 s is not yet settled, so the kept entry is
    // dropped; from 12 s on it can be kept.
    const std::lock_guard lock(mutex_);
    if (keep)
        kept_ = Kept{path, *before, text};
    else
        kept_.reset();
    return text;
}

ProfileClock ProfileCache::SetClock(ProfileClock now) {
    const std::lock_guard lock(mutex_);
    return std::exchange(sources_.Now, std::move(now));
}
