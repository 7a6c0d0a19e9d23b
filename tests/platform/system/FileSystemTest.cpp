#include "FileSystem.h"

#include "CaseName.h"
#include "CodePage.h"
#include "Exception.h"
#include "FolderNames.h"
#include "NativeSystem.h"
#include "SparseFile.h"
#include "SysUtils.h"
#include "SystemPaths.h"
#include "TempDir.h"
#include "UnreadableFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

class FileSystem : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(FileSystem, ReadsAWholeFile) {
    const std::string bytes("line 1\r\n\0binary\xFF", 16);
    const std::string path = dir.write("a.txt", bytes);
    const FileContents contents = ReadWholeFile(path);
    EXPECT_EQ(contents.Status, FileStatus::Read);
    EXPECT_EQ(contents.Bytes, bytes);
    EXPECT_EQ(ReadWholeFile(dir.write("empty.txt", "")).Status, FileStatus::Read);
}

TEST_F(FileSystem, TellsMissingFromUnreadable) {
    dir.write("sub/file.txt", "x");
    const UnreadableFile held(dir.folder() + "held");
    const struct {
        std::string path;
        FileStatus status;
    } cases[] = {
        {dir.folder() + "nothing.txt", FileStatus::Missing},
        {dir.folder() + "nothing/file.txt", FileStatus::Missing},
        {dir.folder() + "sub/file.txt/below", FileStatus::Missing},
        {dir.folder() + "sub", FileStatus::Missing},
        {dir.folder() + "sub/", FileStatus::Missing},
        {"", FileStatus::Missing},
        {dir.folder() + "held", FileStatus::Unreadable},
    };
    for (const auto& c : cases) {
        const FileContents contents = ReadWholeFile(c.path);
        EXPECT_EQ(contents.Status, c.status) << c.path;
        EXPECT_TRUE(contents.Bytes.empty()) << c.path;
    }
}

#ifdef _WIN32
TEST_F(FileSystem, DevicesAndPipesAreUnreadable) {
    // A pipe with no one at its other end, and devices that would give an
    // endless stream or wait for input.
    const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\koma-test", PIPE_ACCESS_INBOUND,
                                         PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const std::string path : {"\\\\.\\pipe\\koma-test", "NUL", "CONIN$", "COM1"}) {
        const FileContents contents = ReadWholeFile(path);
        EXPECT_NE(contents.Status, FileStatus::Read) << path;
        EXPECT_TRUE(contents.Bytes.empty()) << path;
    }
    EXPECT_EQ(ReadWholeFile("\\\\.\\pipe\\koma-test").Status, FileStatus::Unreadable);
    EXPECT_EQ(ReadWholeFile("NUL").Status, FileStatus::Unreadable);
    CloseHandle(pipe);
}
#else
TEST_F(FileSystem, SocketsPipesAndDevicesAreUnreadable) {
    // Even root cannot open a socket file, so it stands for a file that exists
    // but cannot be read wherever the tests run.
    const std::string socketPath = dir.folder() + "socket";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(mkfifo((dir.folder() + "fifo").c_str(), 0600), 0);
    for (const std::string& path : {socketPath,
                                    dir.folder() + "fifo",       // and no wait for a writer
                                    std::string("/dev/zero")}) { // and no endless read
        const FileContents contents = ReadWholeFile(path);
        EXPECT_EQ(contents.Status, FileStatus::Unreadable) << path;
        EXPECT_TRUE(contents.Bytes.empty()) << path;
    }
    close(sock);
}

TEST_F(FileSystem, FileWithoutReadPermissionIsUnreadable) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    const std::string path = dir.write("secret.txt", "x");
    chmod(path.c_str(), 0);
    EXPECT_EQ(ReadWholeFile(path).Status, FileStatus::Unreadable);
}
#endif

TEST_F(FileSystem, AcceptsBackslashesAndOtherCase) {
    dir.write("Data/Shl00.gif", "picture");
    const std::string folder = dir.folder();
    EXPECT_EQ(ReadWholeFile(folder + "Data\\Shl00.gif").Bytes, "picture");
    EXPECT_EQ(ReadWholeFile(folder + "DATA\\shl00.GIF").Bytes, "picture");
#ifdef _WIN32
    // The file system itself finds names whatever their case.
    EXPECT_EQ(NativePath(folder + "data\\SHL00.gif"), folder + "data/SHL00.gif");
#else
    EXPECT_EQ(NativePath(folder + "data/SHL00.gif"), folder + "Data/Shl00.gif");
    EXPECT_EQ(NativePath(folder + "data/none/x"), folder + "Data/none/x")
        << "components after a missing one stay as given";
#endif
}

// What the folder lists, beside each way a name may miss it: the name given
// under another case (which works on Windows, not on every system), a folder
// of it so, a part that is not there (it and those after it stay as given),
// the folder's own "." and "..".
TEST_F(FileSystem, SpellsANameAsItsFolderListsIt) {
    dir.write("Data/Title02.gif", "picture");
    const ScopedExeName exe{SystemExeName(dir.folder() + "koma")};
    const struct {
        const char* given;
        const char* onDisk;
    } rows[] = {
        {"Data/Title02.gif", "Data/Title02.gif"},
        {"Data\\TITLE02.GIF", "Data/Title02.gif"},
        {"data/title02.gif", "Data/Title02.gif"},
        {"DATA/none/X.gif", "Data/none/X.gif"},
        {"Data/./Title02.GIF", "Data/./Title02.gif"},
        {"data", "Data"},
        {"Data/../data/Title02.gif", "Data/../Data/Title02.gif"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NameOnDisk(ExeFolder() + row.given), ExeFolder() + row.onDisk) << row.given;
}

#ifndef _WIN32
// Names that differ only in case can stand side by side only where the file
// system tells them apart.
TEST_F(FileSystem, PrefersTheExactNameAndOtherwiseTheFirstInByteOrder) {
    dir.write("Story.txt", "capital");
    dir.write("story.txt", "small");
    dir.write("STORY.TXT", "upper");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "story.txt").Bytes, "small");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "Story.txt").Bytes, "capital");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "sTORY.txt").Bytes, "upper");
}
#endif

TEST_F(FileSystem, ConvertsShiftJisNamesForTheFileSystem) {
    // "ソ表.txt" in a Shift-JIS folder name "データ": both second bytes of ソ
    // and 表 are 0x5C and must not split the name.
    dir.write("データ/ソ表.txt", "sjis");
    const std::string path = dir.folder() + fromUtf8("データ\\ソ表.txt");
    EXPECT_EQ(ReadWholeFile(path).Bytes, "sjis");
}

TEST_F(FileSystem, OpeningFailsWithTheFullPathInTheMessage) {
    const std::string path = dir.folder() + "Data\\Buy01.txt";
    try {
        ReadWholeFileOrThrow(path);
        FAIL() << "no error for a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "ﾌｧｲﾙ "_sjis + path + " は開けません"_sjis);
    }
    EXPECT_EQ(ReadWholeFileOrThrow(dir.write("ok.txt", "text")), "text");
}

// Bytes that tell their place: a byte read from anywhere else shows.
std::string placeBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251 + i / 251 % 5);
    return bytes;
}

// Limits on either side of 64 KiB and within a later block of it, on files
// shorter than the limit, as long, one byte longer and 64 KiB and more longer.
TEST_F(FileSystem, HeadHoldsExactlyTheLimitWhereverItFallsInAChunk) {
    const std::size_t chunk = 65536;
    for (const std::size_t limit :
         {std::size_t{1}, chunk - 1, chunk + 1, std::size_t{100000}, 3 * chunk + 5}) {
        for (const std::size_t size : {limit - 1, limit, limit + 1, limit + chunk + 3}) {
            const std::string bytes = placeBytes(size);
            const FileContents head = ReadFileHead(dir.write("head.bin", bytes), limit);
            EXPECT_EQ(head.Status, FileStatus::Read);
            EXPECT_TRUE(head.Bytes == bytes.substr(0, limit))
                << "limit " << limit << ", file of " << size << ": " << head.Bytes.size()
                << " bytes";
        }
    }
    EXPECT_EQ(ReadFileHead(dir.write("none.bin", "abc"), 0).Bytes, "") << "a limit of 0";
    EXPECT_EQ(ReadFileHeadOrThrow(dir.write("odd.bin", placeBytes(70001)), 70000),
              placeBytes(70000));
}

TEST_F(FileSystem, HeadOfAHugeFileIsTheLimitOffAnyChunk) {
    const std::string path = dir.write("huge.bin", "GIF89a");
    growSparse(path, (std::uint64_t{100} << 30) + 1);
    const FileContents head = ReadFileHead(path, 65536 * 5 + 17);
    EXPECT_EQ(head.Status, FileStatus::Read);
    EXPECT_EQ(head.Bytes.size(), 65536u * 5 + 17);
    EXPECT_EQ(head.Bytes.substr(0, 6), "GIF89a");
}

// The read itself, on reads that give less than asked, as a pipe or a
// network file does, and on files that grew or shrank after the system gave
// their size: it never asks for a byte past the limit, goes on after a short
// read until the end or the limit, and a read error loses the whole.
TEST(ReadChunks, AsksForNoByteBeyondTheLimitAndGoesOnAfterShortReads) {
    const std::string file = placeBytes(300001);
    const struct {
        const char* name;
        std::size_t sizeHint; // the size the system gave
        std::size_t limit;
        std::size_t most; // the most a read gives
        std::size_t expected;
    } cases[] = {
        {"whole reads, limit before the end", 300001, 140000, 65536, 140000},
        {"short reads of an odd size", 300001, 140000, 999, 140000},
        {"reads a byte short of 64 KiB", 300001, 65537, 65535, 65537},
        {"the file ends first", 300001, 400000, 4096, 300001},
        {"the file grew", 1000, 400000, 1 << 20, 300001},
        {"the file grew, limit after the size given", 1000, 5000, 1 << 20, 5000},
        {"the file shrank", 350000, 400000, 1 << 20, 300001},
        {"no size given", 0, 400000, 1 << 20, 300001},
    };
    for (const auto& c : cases) {
        std::size_t at = 0;
        std::size_t reach = 0; // the furthest byte a read asked for
        const FileContents read =
            readChunks(c.sizeHint, c.limit, [&](char* buffer, std::size_t size) {
                reach = std::max(reach, at + size);
                const std::size_t count = std::min({size, c.most, file.size() - at});
                file.copy(buffer, count, at);
                at += count;
                return std::optional<std::size_t>(count);
            });
        EXPECT_EQ(read.Status, FileStatus::Read) << c.name;
        EXPECT_TRUE(read.Bytes == file.substr(0, c.expected))
            << c.name << ": " << read.Bytes.size() << " bytes";
        EXPECT_EQ(at, c.expected) << c.name << ": read from the file";
        EXPECT_LE(reach, c.limit) << c.name << ": asked for bytes past the limit";
    }

    int calls = 0;
    const FileContents failed = readChunks(0, 1000000, [&](char*, std::size_t size) {
        return ++calls < 3 ? std::optional<std::size_t>(std::min<std::size_t>(size, 10))
                           : std::nullopt;
    });
    EXPECT_EQ(failed.Status, FileStatus::Unreadable);
    EXPECT_EQ(failed.Bytes, "") << "nothing of a file that failed";
}

// `path` as a person reads it: its separators as this system writes them.
std::string withSystemSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '/', PathDelim);
    return path;
}

class ExecutableFolder : public testing::TestWithParam<FolderName> {
protected:
    TempDir dir;
};

TEST_P(ExecutableFolder, ReachesTheFileSystemByteForByte) {
    const std::string folder = dir.folder() + GetParam().bytes + "/";
    dir.write(GetParam().bytes + "/Data/Story.txt", "story");
    const ScopedExeName exe{SystemExeName(folder + "コマ")};
    EXPECT_EQ(ExeFolder(), folder);
    EXPECT_EQ(ExtractFileName(ExeName()), "コマ"_sjis) << "the file name is text";

    // What follows the folder is the system's text, found as Windows would.
    EXPECT_EQ(ReadWholeFileOrThrow(ExeFolder() + "DATA\\story.TXT"), "story");
    EXPECT_EQ(NativePath(ExeFolder() + "Data\\Story.txt"), folder + "Data/Story.txt");
    EXPECT_EQ(NameOnDisk(ExeFolder() + "DATA\\story.TXT"), folder + "Data/Story.txt");
    // The standard library's paths take the same names: a file it makes is
    // the file layer's, and its name comes back as it went.
    const std::filesystem::path made = FileSystemPath(folder + "Data/made.txt");
    std::ofstream(made, std::ios::binary) << "made";
    EXPECT_EQ(ReadWholeFileOrThrow(ExeFolder() + "Data\\made.txt"), "made");
    EXPECT_EQ(FileSystemName(made), folder + "Data/made.txt");
    EXPECT_TRUE(std::filesystem::is_directory(FileSystemPath(folder + "Data")));
    try {
        ReadWholeFileOrThrow(ExeFolder() + "Data\\物語.txt"_sjis);
        ADD_FAILURE() << "a missing file opens";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(DisplayText(error.Message()), "ﾌｧｲﾙ " + withSystemSeparators(validUtf8(folder)) +
                                                    "Data\\物語.txt は開けません");
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ExecutableFolder, testing::ValuesIn(folderNames), CaseName());

// A catalogue under a user's folder with an accent, kanji and a "〜", which a
// trip through code page 932 would turn into "～" (or "?"): the settings file
// beside the executable is read through the folder as the system gave it.
TEST(ExecutableFolder, ReadsTheSettingsBesideAnExecutableInAnyFolder) {
    const TempDir dir;
    const std::string folder = dir.folder() + "José/見本〜/";
    ASSERT_NE(toUtf8(fromUtf8("見本〜")), "見本〜") << "the folder is no code page 932 text";
    dir.write("José/見本〜/Koma.ini", "[Application]\r\nTitle="_sjis + "漫画"_sjis + "\r\n");
    dir.write("José/見本〜/Data/Story.txt", "story");
    const ScopedExeName exe{SystemExeName(folder + "koma.exe")};
    ASSERT_EQ(ExeFolder(), folder);
    EXPECT_EQ(ExtractFileName(ExeName()), "koma.exe");

    EXPECT_EQ(ReadWholeFileOrThrow(ExeFolder() + "Koma.ini"),
              "[Application]\r\nTitle="_sjis + "漫画"_sjis + "\r\n");
    EXPECT_EQ(ReadWholeFileOrThrow(ExeFolder() + "Data\\Story.txt"), "story");
    EXPECT_TRUE(ReadFileStamp(ExeFolder() + "Koma.ini"));
}

TEST(ExecutableFolder, IsWhereTheRunningExecutableLies) {
    const std::string name = ExtractFileName(ExeName());
    EXPECT_TRUE(name.starts_with("system_tests")) << name;
    EXPECT_EQ(ExeName(), ExeFolder() + name);
    const std::optional<FileStamp> stamp = ReadFileStamp(ExeName());
    ASSERT_TRUE(stamp);
    EXPECT_GT(stamp->Size, 0);
}

TEST(WindowsDirectory, IsTheSystemsFolderOfSettings) {
#ifdef _WIN32
    // Every Windows has win.ini there.
    EXPECT_EQ(ReadWholeFile(WindowsDirectory() + "\\win.ini").Status, FileStatus::Read);
#else
    EXPECT_EQ(WindowsDirectory(), "/etc");
#endif
}

TEST(DisplayText, ShowsTheFolderAsItsOwnNameAndTheRestAsText) {
    const ScopedExeName exe{"/home/\xC3\xA9\xFF/koma"};
    EXPECT_EQ(DisplayText("ﾌｧｲﾙ "_sjis + ExeFolder() + "a.txt は開けません"_sjis),
              "ﾌｧｲﾙ " + withSystemSeparators("/home/é\uFFFD/") + "a.txt は開けません");
    EXPECT_EQ(DisplayText("/home/見本/"_sjis), "/home/見本/") << "text is converted";
    EXPECT_EQ(DisplayText(ExeFolder() + ExeFolder()),
              withSystemSeparators("/home/é\uFFFD//home/é\uFFFD/"));
}

TEST(ValidUtf8, ReplacesEachByteThatStartsNoSequence) {
    EXPECT_EQ(validUtf8("a\xC3\xA9z"), "aéz");
    EXPECT_EQ(validUtf8("\xFF"
                        "a\xC3"),
              "\uFFFD"
              "a\uFFFD");
    EXPECT_EQ(validUtf8("\xE3\x81"), "\uFFFD\uFFFD") << "a sequence cut short";
}

} // namespace
