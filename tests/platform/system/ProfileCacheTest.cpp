// The kept text of the settings read, on a file system in memory whose times
// step by two seconds, as FAT's do, and on a clock the test moves: a file
// that can still change without changing its stamp is read afresh, a
// settled one is read once.
#include "ProfileCache.h"

#include "Profile.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr std::int64_t second = 1'000'000'000;

class CoarseFileSystem {
public:
    // The clock, in nanoseconds since 1970; the test moves it.
    std::int64_t now = 1'000 * second;
    // How many times a file was read.
    int reads = 0;

    // Writes the file as a file system with two-second times does: its
    // stamp's times are the clock's, down to a step of two seconds. A copy
    // that keeps its original's modification time gives it as `modified`.
    void write(const std::string& path, const std::string& bytes,
               std::optional<std::int64_t> modified = std::nullopt) {
        File& file = files_[path];
        file.bytes = bytes;
        file.stamp.Inode = 7;
        file.stamp.Size = static_cast<std::int64_t>(bytes.size());
        file.stamp.Changed = now / (2 * second) * (2 * second);
        file.stamp.Modified = modified.value_or(file.stamp.Changed);
    }
    void remove(const std::string& path) { files_.erase(path); }

    ProfileSources sources() {
        return {[this](const std::string& path) -> std::optional<FileStamp> {
                    const auto found = files_.find(path);
                    if (found == files_.end())
                        return std::nullopt;
                    return found->second.stamp;
                },
                [this](const std::string& path, std::size_t limit) -> FileContents {
                    const auto found = files_.find(path);
                    if (found == files_.end())
                        return {FileStatus::Missing, {}};
                    ++reads;
                    return {FileStatus::Read, found->second.bytes.substr(0, limit)};
                },
                [this] { return now; }};
    }

private:
    struct File {
        std::string bytes;
        FileStamp stamp;
    };
    std::map<std::string, File> files_;
};

class ProfileKeeping : public testing::Test {
protected:
    // The value of key k in section s of the text the cache gives.
    std::string value(const std::string& path) {
        const std::shared_ptr<const std::string> text = cache.Text(path);
        if (!text)
            return "(none)";
        return FindProfileString(*text, "s", "k").value_or("(no key)");
    }

    CoarseFileSystem files;
    ProfileCache cache{files.sources()};
};

TEST_F(ProfileKeeping, AFileChangedWithinTwoSecondsIsReadAfreshEachTime) {
    files.write("a.ini", "[s]\r\nk=one\r\n"); // at 1000 s: its times say 1000 s
    files.now += 2 * second - 1;              // the last moment a write keeps that stamp
    EXPECT_EQ(value("a.ini"), "one");
    files.write("a.ini", "[s]\r\nk=two\r\n"); // the same size, the same stamp
    EXPECT_EQ(value("a.ini"), "two") << "read afresh, though its stamp is the same";
    EXPECT_EQ(value("a.ini"), "two");
    EXPECT_EQ(files.reads, 3);
}

TEST_F(ProfileKeeping, AFileCopiedWithAnOldModificationTimeIsJudgedByItsChange) {
    const std::int64_t yearsAgo = 10 * second;
    files.write("a.ini", "[s]\r\nk=one\r\n", yearsAgo);
    files.now += second;
    EXPECT_EQ(value("a.ini"), "one");
    files.write("a.ini", "[s]\r\nk=two\r\n", yearsAgo); // copied again: the same stamp
    EXPECT_EQ(value("a.ini"), "two");
}

TEST_F(ProfileKeeping, AFileSettledForTwoSecondsIsReadOnce) {
    files.write("a.ini", "[s]\r\nk=one\r\n");
    files.now += 2 * second; // any write from now on gets a later stamp
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(files.reads, 1) << "kept after the first read";

    files.write("a.ini", "[s]\r\nk=two\r\n");
    EXPECT_EQ(value("a.ini"), "two") << "a new stamp";
    files.now += second;
    EXPECT_EQ(value("a.ini"), "two");
    EXPECT_EQ(files.reads, 3) << "changed within two seconds: read each time";
    files.now += second;
    EXPECT_EQ(value("a.ini"), "two");
    EXPECT_EQ(value("a.ini"), "two");
    EXPECT_EQ(files.reads, 4) << "settled again";
}

TEST_F(ProfileKeeping, OnlyTheLastFileReadIsKeptAndAMissingOneIsNone) {
    files.write("a.ini", "[s]\r\nk=one\r\n");
    files.write("b.ini", "[s]\r\nk=two\r\n");
    files.now += 10 * second;
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(value("b.ini"), "two");
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(files.reads, 3) << "each read of another file reads it";
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(files.reads, 3);

    files.remove("a.ini");
    EXPECT_EQ(value("a.ini"), "(none)");
    files.write("a.ini", "[s]\r\nk=one\r\n");
    EXPECT_EQ(value("a.ini"), "one");
}

TEST_F(ProfileKeeping, JudgesSettlingByTheClockItIsGiven) {
    files.write("a.ini", "[s]\r\nk=one\r\n");
    const ProfileClock own = cache.SetClock([this] { return files.now + 2 * second; });
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(value("a.ini"), "one");
    EXPECT_EQ(files.reads, 1) << "settled by the clock given";

    EXPECT_EQ(cache.SetClock(own)(), files.now + 2 * second) << "the replaced clock comes back";
    files.write("b.ini", "[s]\r\nk=two\r\n");
    EXPECT_EQ(value("b.ini"), "two");
    EXPECT_EQ(value("b.ini"), "two");
    EXPECT_EQ(files.reads, 3) << "by the cache's own clock again, just written";
}

} // namespace
