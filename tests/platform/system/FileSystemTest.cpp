#include "FileSystem.h"

#include "CaseName.h"
#include "CodePage.h"
#include "Exception.h"
#include "FolderNames.h"
#include "SysUtils.h"
#include "SystemPaths.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    // Even root cannot open a socket file or follow a loop of links, so these
    // stand for files that exist but cannot be read wherever the tests run.
    const std::string socketPath = dir.folder() + "socket";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink("loop", (dir.folder() + "loop").c_str()), 0);
    ASSERT_EQ(mkfifo((dir.folder() + "fifo").c_str(), 0600), 0);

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
        {socketPath, FileStatus::Unreadable},
        {dir.folder() + "loop", FileStatus::Unreadable},
        {dir.folder() + "fifo", FileStatus::Unreadable}, // and no wait for a writer
        {"/dev/zero", FileStatus::Unreadable},           // and no endless read
    };
    for (const auto& c : cases) {
        const FileContents contents = ReadWholeFile(c.path);
        EXPECT_EQ(contents.Status, c.status) << c.path;
        EXPECT_TRUE(contents.Bytes.empty()) << c.path;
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

TEST_F(FileSystem, AcceptsBackslashesAndOtherCase) {
    dir.write("Data/Shl00.gif", "picture");
    const std::string folder = dir.folder();
    EXPECT_EQ(ReadWholeFile(folder + "Data\\Shl00.gif").Bytes, "picture");
    EXPECT_EQ(ReadWholeFile(folder + "DATA\\shl00.GIF").Bytes, "picture");
    EXPECT_EQ(NativePath(folder + "data/SHL00.gif"), folder + "Data/Shl00.gif");
    EXPECT_EQ(NativePath(folder + "data/none/x"), folder + "Data/none/x")
        << "components after a missing one stay as given";
}

TEST_F(FileSystem, PrefersTheExactNameAndOtherwiseTheFirstInByteOrder) {
    dir.write("Story.txt", "capital");
    dir.write("story.txt", "small");
    dir.write("STORY.TXT", "upper");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "story.txt").Bytes, "small");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "Story.txt").Bytes, "capital");
    EXPECT_EQ(ReadWholeFile(dir.folder() + "sTORY.txt").Bytes, "upper");
}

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
    try {
        ReadWholeFileOrThrow(ExeFolder() + "Data\\物語.txt"_sjis);
        ADD_FAILURE() << "a missing file opens";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(DisplayText(error.Message()),
                  "ﾌｧｲﾙ " + validUtf8(folder) + "Data\\物語.txt は開けません");
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ExecutableFolder, testing::ValuesIn(folderNames), CaseName());

TEST(DisplayText, ShowsTheFolderAsItsOwnNameAndTheRestAsText) {
    const ScopedExeName exe{"/home/\xC3\xA9\xFF/koma"};
    EXPECT_EQ(DisplayText("ﾌｧｲﾙ "_sjis + ExeFolder() + "a.txt は開けません"_sjis),
              "ﾌｧｲﾙ /home/é\uFFFD/a.txt は開けません");
    EXPECT_EQ(DisplayText("/home/見本/"_sjis), "/home/見本/") << "text is converted";
    EXPECT_EQ(DisplayText(ExeFolder() + ExeFolder()), "/home/é\uFFFD//home/é\uFFFD/");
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
