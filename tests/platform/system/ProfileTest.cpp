#include "Profile.h"

#include "CaseName.h"
#include "CodePage.h"
#include "SparseFile.h"
#include "SystemPaths.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

// Reads `key` of `section` from the file `path` as TIniFile does: a buffer of
// 1024 bytes, the returned length taken as the value's.
std::string profileRead(const std::string& section, const std::string& key,
                        const std::string& defaultValue, const std::string& path) {
    char buffer[1024];
    const std::uint32_t length = GetPrivateProfileStringA(
        section.c_str(), key.c_str(), defaultValue.c_str(), buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(buffer[length], '\0');
    return std::string(buffer, length);
}

struct SyntaxCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected; // "dflt" when the default comes back
};

void PrintTo(const SyntaxCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(ProfileSyntax, ReadsAsWindowsDoes) {
    const TempDir dir;
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(profileRead(c.section, c.key, "dflt", dir.write("t.ini", c.file)), c.expected);
}

const std::string longValue(100000, 'v');

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSyntax,
    testing::Values(
        SyntaxCase{"PlainValue", "[s]\r\nk=v\r\n", "s", "k", "v"},
        SyntaxCase{"NamesIgnoreCase", "[Sec]\r\nKey=v\r\n", "sEC", "kEY", "v"},
        // The ends of the folded range: A and Z, each way round.
        SyntaxCase{"SectionNamesFoldAAndZ", "[Az]\r\nk=v\r\n", "aZ", "k", "v"},
        SyntaxCase{"KeyNamesFoldAAndZ", "[s]\r\nzA=v\r\n", "s", "Za", "v"},
        // "@" and "[" lie just outside A to Z, "`" and "{" just outside a to z.
        SyntaxCase{"NeighboursOfTheLettersAreNotFolded", "[s]\r\n@[=v\r\n", "s", "`{", "dflt"},
        SyntaxCase{"SpacesAroundArgumentsIgnored", "[s]\r\nk=v\r\n", " s ", " k ", "v"},
        SyntaxCase{"TabInArgumentIsNotTrimmed", "[s]\r\nk=v\r\n", "s", "k\t", "dflt"},
        SyntaxCase{"BlanksAroundNamesAndValue", "\t[ s ] \r\n \v k \t=  a b \t\r\n", "s", "k",
                   "a b"},
        SyntaxCase{"LaterEqualsBelongToTheValue", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        SyntaxCase{"EmptyValueIsNotTheDefault", "[s]\r\nk=\r\n", "s", "k", ""},
        SyntaxCase{"LineWithoutEqualsIsNoKey", "[s]\r\nk\r\n", "s", "k", "dflt"},
        SyntaxCase{"CommentLine", "[s]\r\n;k=v\r\n", "s", ";k", "dflt"},
        SyntaxCase{"SemicolonInValueIsData", "[s]\r\nk=v ; not a comment\r\n", "s", "k",
                   "v ; not a comment"},
        SyntaxCase{"HashIsPlainText", "[s]\r\n#k=v\r\n", "s", "#k", "v"},
        SyntaxCase{"SectionNameEndsAtFirstBracket", "[s]x]\r\nk=v\r\n", "s", "k", "v"},
        SyntaxCase{"TextAfterHeaderIsIgnored", "[s]k=v\r\nk=w\r\n", "s", "k", "w"},
        SyntaxCase{"HeaderWithoutClosingBracket", "[s\r\nk=v\r\n", "s", "k", "v"},
        SyntaxCase{"OnlyTheFirstSectionOfANameCounts", "[s]\r\na=1\r\n[t]\r\n[S]\r\nk=v\r\n", "s",
                   "k", "dflt"},
        SyntaxCase{"FirstKeyOfANameWins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        SyntaxCase{"KeysBeforeTheFirstHeaderAreUnreachable", "k=v\r\n[s]\r\n", "", "k", "dflt"},
        SyntaxCase{"EmptySectionName", "[]\r\nk=v\r\n", "", "k", "v"},
        SyntaxCase{"OuterQuotesRemovedOnce", "[s]\r\nk=\"'a'\"\r\n", "s", "k", "'a'"},
        SyntaxCase{"SingleQuotes", "[s]\r\nk=' a '\r\n", "s", "k", " a "},
        SyntaxCase{"MismatchedQuotesStay", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        SyntaxCase{"LoneQuoteStays", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        SyntaxCase{"CornerBracketsAreNoQuotes",
                   "[s]\r\nk=\xA2"
                   "a\xA3\r\n",
                   "s", "k",
                   "\xA2"
                   "a\xA3"},
        SyntaxCase{"CrOnlyLines", "[s]\rk=v\rj=w", "s", "j", "w"},
        SyntaxCase{"LfOnlyLines", "[s]\nk=v\n", "s", "k", "v"},
        SyntaxCase{"NoLineEndAtAll", "[s]", "s", "k", "dflt"},
        SyntaxCase{"LastLineWithoutEnd", "[s]\r\nk=v", "s", "k", "v"},
        SyntaxCase{"EmptyFile", "", "s", "k", "dflt"},
        SyntaxCase{"NulIsAnOrdinaryByte", "[s]\r\nk=a\0b\r\n"s, "s", "k", "a\0b"s},
        SyntaxCase{"NulInKeyNameNeverMatches", "[s]\r\nk\0=v\r\n"s, "s", "k", "dflt"},
        SyntaxCase{"Utf8ByteOrderMarkHidesTheFirstHeader", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k",
                   "dflt"},
        SyntaxCase{"Utf8ByteOrderMarkLeavesLaterLines", "\xEF\xBB\xBF[s]\r\nk=v\r\n[t]\r\nk=w", "t",
                   "k", "w"},
        SyntaxCase{"Utf16LeFileIsConverted",
                   "\xFF\xFE[\0s\0]\0\n\0k\0=\0\xBD\x30\xA8\x30\x3D\xD8\0\xDE"s, "s", "k",
                   "\x83\x5C\x83\x47?"}, // ソエ and a character it cannot hold
        SyntaxCase{"LongLineIsCutTo1023Bytes", "[s]\r\nk=" + longValue + "\r\nj=w", "s", "k",
                   longValue.substr(0, 1023)},
        SyntaxCase{"TextAfterALongLineIsNoNewLine", "[s]\r\nk=" + longValue + "j=w\r\n", "s", "j",
                   "dflt"},
        // Shift-JIS: "‐" is 0x81 0x5D, whose second byte looks like "]".
        SyntaxCase{"SecondByteIsNoClosingBracket", "[\x81\x5Dx]\r\nk=v\r\n", "\x81\x5Dx", "k", "v"},
        // ア (0x83 0x41) and ヂ (0x83 0x61) differ only in a second byte that looks
        // like "A" and "a".
        SyntaxCase{"SecondBytesAreNotCaseFolded", "[\x83\x41]\r\nk=v\r\n", "\x83\x61", "k", "dflt"},
        SyntaxCase{"DoubleByteNamesMatch", "[\x83\x41]\r\n\x95\x5C=v\r\n", "\x83\x41", "\x95\x5C",
                   "v"}),
    CaseName());

TEST(Profile, DefaultLosesOnlyItsTrailingSpaces) {
    const TempDir dir;
    const std::string path = dir.write("t.ini", "[s]\r\n");
    EXPECT_EQ(profileRead("s", "k", "  a b \t ", path), "  a b \t");
    EXPECT_EQ(profileRead("s", "k", "   ", path), "");
    EXPECT_EQ(profileRead("s", "k", "\"q\"", path), "\"q\"") << "quotes stay on a default";
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", nullptr, buffer, sizeof buffer, path.c_str()), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(Profile, MissingFilesFoldersAndEmptyNamesGiveTheDefault) {
    const TempDir dir;
    dir.write("folder/x", "");
    EXPECT_EQ(profileRead("s", "k", "dflt", dir.folder() + "none.ini"), "dflt");
    EXPECT_EQ(profileRead("s", "k", "dflt", dir.folder() + "folder"), "dflt");
    EXPECT_EQ(profileRead("s", "k", "dflt", dir.folder()), "dflt");
    EXPECT_EQ(profileRead("s", "k", "dflt", ""), "dflt");
}

TEST(Profile, NameAloneIsLookedForInTheWindowsDirectory) {
    const TempDir dir;
    dir.write("cfg.ini", "[s]\r\nk=system\r\n");
    const ScopedWindowsDirectory windows(systemPath(dir.path()));
    EXPECT_EQ(profileRead("s", "k", "dflt", "cfg.ini"), "system");
    EXPECT_EQ(profileRead("s", "k", "dflt", "CFG.INI"), "system");
}

// The cap falls inside a value, off any line break: the value ends with the
// last byte read, so that one byte more or less shows in it.
TEST(Profile, OnlyTheFirst16MiBOfAFileAreRead) {
    constexpr std::uint64_t cap = 16 * 1024 * 1024; // written out, so that a wrong constant fails
    const std::string head = "[A]\r\nnear=1\r\n";
    const std::string across = "\r\nlast=45\r\nbeyond=3\r\n"; // "5" is the first byte past the cap
    const std::uint64_t acrossAt = cap - across.find('5');
    // Settled, so that each file is read once for its three keys.
    const ScopedProfileClock settled([] { return std::int64_t{1} << 62; });
    // One byte more than the cap, one more than a chunk of 64 KiB past it, and
    // a sparse file of 100 GiB and a few bytes: nothing beyond the cap may be
    // read or held.
    for (const std::uint64_t size : {cap + 1, cap + 65537, (std::uint64_t{100} << 30) + 3}) {
        SCOPED_TRACE(size);
        const TempDir dir;
        const std::string path = dir.write("huge.ini", head);
        growSparse(path, size);
        std::fstream file(fileSystemPath(path), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(acrossAt));
        file.write(across.data(), static_cast<std::streamsize>(
                                      std::min<std::uint64_t>(across.size(), size - acrossAt)));
        file.close();
        ASSERT_EQ(std::filesystem::file_size(fileSystemPath(path)), size);
        EXPECT_EQ(profileRead("A", "near", "dflt", path), "1");
        EXPECT_EQ(profileRead("A", "last", "dflt", path), "4") << "cut at the cap";
        EXPECT_EQ(profileRead("A", "beyond", "dflt", path), "dflt");
    }
}

TEST(Profile, BufferSizeBoundsTheResult) {
    const TempDir dir;
    // 1022 bytes, then 表 (0x95 0x5C) across the limit.
    const std::string path =
        dir.write("t.ini", "[s]\r\nexact=" + std::string(1023, 'x') +
                               "\r\ndbcs=" + std::string(1022, 'x') + "\x95\x5C\r\n");
    EXPECT_EQ(profileRead("s", "exact", "", path), std::string(1023, 'x'));
    EXPECT_EQ(profileRead("s", "dbcs", "", path), std::string(1022, 'x'))
        << "no half character at the end";
    EXPECT_EQ(profileRead("s", "none", std::string(2000, 'd'), path), std::string(1023, 'd'));

    char buffer[4] = "abc";
    EXPECT_EQ(GetPrivateProfileStringA("s", "exact", "", buffer, 0, path.c_str()), 0u);
    EXPECT_STREQ(buffer, "abc") << "size 0 leaves the buffer alone";
    EXPECT_EQ(GetPrivateProfileStringA("s", "exact", "", buffer, 1, path.c_str()), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetPrivateProfileStringA("s", "exact", "", buffer, 4, path.c_str()), 3u);
    EXPECT_STREQ(buffer, "xxx");
}

// The public reference cases of the Windows profile read (../shared/ini-reference),
// read in place.

std::string unescape(const std::string& cell) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\' || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        switch (cell[++i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
            out += static_cast<char>(std::stoi(cell.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default:
            out += cell[i];
            break;
        }
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t'))
        cells.push_back(cell);
    if (!line.empty() && line.back() == '\t')
        cells.emplace_back();
    return cells;
}

// The text kept between reads: every read gives what reading the file
// afresh gives.
TEST(ProfileKept, FollowsEveryChangeOfTheFile) {
    // A clock far later than any change, so that the text is kept.
    const ScopedProfileClock settled([] { return std::int64_t{1} << 62; });
    const TempDir dir;
    const std::string path = dir.write("k.ini", "[s]\r\nk=one\r\n");
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "one");
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "one") << "unchanged";
    EXPECT_EQ(profileRead("s", "other", "dflt", path), "dflt") << "another key of the kept text";

    dir.write("k.ini", "[s]\r\nk=three\r\n");
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "three") << "another size";

    // The same size, told apart by its modification time.
    dir.write("k.ini", "[s]\r\nk=seven\r\n");
    const std::filesystem::path file = fileSystemPath(path);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) -
                                               std::chrono::hours(24));
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "seven") << "another modification time";

    const std::string second = dir.write("other.ini", "[s]\r\nk=two\r\n");
    EXPECT_EQ(profileRead("s", "k", "dflt", second), "two") << "another file";
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "seven") << "the first again";

    ASSERT_TRUE(std::filesystem::remove(fileSystemPath(path)));
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "dflt") << "removed";
}

// A file that changes after a batch's first read of it: the batch's later
// reads give what the first read found, kept or read afresh, and the first
// read after the batch the change.
struct BatchCase {
    const char* name;
    std::optional<std::string> before; // the file at the batch's first read; nullopt: none
    std::optional<std::string> after;  // the file written after it; nullopt: removed
    const char* inBatch;               // k of [s], as every read of the batch gives it
    const char* afterBatch;
};

TEST(ProfileBatch, ReadsEachFileOnceForAllItsReads) {
    const BatchCase cases[] = {
        {"rewritten", "[s]\r\nk=one\r\n", "[s]\r\nk=three\r\n", "one", "three"},
        {"removed", "[s]\r\nk=one\r\n", std::nullopt, "one", "dflt"},
        {"made", std::nullopt, "[s]\r\nk=one\r\n", "dflt", "one"},
    };
    // On a clock far later than any change the text is kept between reads;
    // on one before it, a file just written is read afresh every time.
    for (const std::int64_t now : {std::int64_t{1} << 62, std::int64_t{0}}) {
        const ScopedProfileClock clock([now] { return now; });
        for (const BatchCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (now != 0 ? ", kept" : ", read afresh"));
            const TempDir dir;
            const std::string path = dir.folder() + "b.ini";
            const auto put = [&](const std::optional<std::string>& text) {
                if (text)
                    dir.write("b.ini", *text);
                else
                    std::filesystem::remove(fileSystemPath(path));
            };
            put(c.before);
            {
                const ScopedProfileBatch batch;
                EXPECT_EQ(profileRead("s", "k", "dflt", path), c.inBatch);
                put(c.after);
                EXPECT_EQ(profileRead("s", "k", "dflt", path), c.inBatch);
                EXPECT_EQ(profileRead("s", "other", "dflt", path), "dflt");
                EXPECT_EQ(profileRead("s", "k", "dflt", path), c.inBatch);
            }
            EXPECT_EQ(profileRead("s", "k", "dflt", path), c.afterBatch);
        }
    }
}

// Each file of a batch is looked at at its own first read; a change made
// before that read shows.
TEST(ProfileBatch, LooksAtEachFileAtItsFirstRead) {
    const TempDir dir;
    const std::string first = dir.write("first.ini", "[s]\r\nk=one\r\n");
    const std::string second = dir.write("second.ini", "[s]\r\nk=one\r\n");
    const ScopedProfileBatch batch;
    EXPECT_EQ(profileRead("s", "k", "dflt", first), "one");
    dir.write("second.ini", "[s]\r\nk=two\r\n");
    dir.write("first.ini", "[s]\r\nk=two\r\n");
    EXPECT_EQ(profileRead("s", "k", "dflt", second), "two");
    EXPECT_EQ(profileRead("s", "k", "dflt", first), "one");
}

// An inner batch's end leaves the outer one's reads as they were; the
// outermost ends the batch.
TEST(ProfileBatch, NestedBatchesEndWithTheOutermost) {
    const TempDir dir;
    const std::string path = dir.write("n.ini", "[s]\r\nk=one\r\n");
    {
        const ScopedProfileBatch outer;
        {
            const ScopedProfileBatch inner;
            EXPECT_EQ(profileRead("s", "k", "dflt", path), "one");
            dir.write("n.ini", "[s]\r\nk=two\r\n");
        }
        EXPECT_EQ(profileRead("s", "k", "dflt", path), "one") << "after the inner batch";
    }
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "two") << "after the outer batch";
}

// A batch is its thread's: another thread's reads follow the file.
TEST(ProfileBatch, HoldsOnlyForItsOwnThread) {
    const TempDir dir;
    const std::string path = dir.write("t.ini", "[s]\r\nk=one\r\n");
    const ScopedProfileBatch batch;
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "one");
    dir.write("t.ini", "[s]\r\nk=two\r\n");
    std::string elsewhere;
    std::thread([&] { elsewhere = profileRead("s", "k", "dflt", path); }).join();
    EXPECT_EQ(elsewhere, "two");
    EXPECT_EQ(profileRead("s", "k", "dflt", path), "one");
}

TEST(Profile, AgreesWithTheWindowsReferenceCases) {
    const char* shared = std::getenv("KOMA_SHARED_DIR");
    std::ifstream table(std::string(shared ? shared : "") + "/ini-reference/cases.tsv");
    if (!shared || !table)
        GTEST_SKIP() << "the reference cases are not beside the repository";
    std::string line;
    std::getline(table, line); // the header
    int cases = 0;
    while (std::getline(table, line)) {
        const std::vector<std::string> cell = splitTabs(line);
        ASSERT_GE(cell.size(), 6u) << line;
        const TempDir dir;
        const std::string path = dir.folder() + "case.ini";
        if (cell[1] != "<missing>")
            dir.write("case.ini", unescape(cell[1]));
        EXPECT_EQ(profileRead(unescape(cell[2]), unescape(cell[3]), unescape(cell[4]), path),
                  unescape(cell[5]))
            << "case " << cell[0] << " (" << cell[6] << ")";
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

} // namespace

namespace {

// A line as the list gives it, for comparison.
std::string shown(const ProfileLine& line) {
    return std::to_string(line.Line) + " [" + line.Section + "] " +
           (line.Key ? *line.Key + "=" + line.Value + (line.Quoted ? " (quoted)" : "") : "header");
}

} // namespace

TEST(ProfileLines, ListsHeadersAndKeysWithTheirLinesAndValuesAsRead) {
    const std::string text = "before=1\r\n"
                             "; a comment\r\n"
                             "\r\n"
                             "  [ Application ] trailing\r"
                             "Title = \"漫画\" \n"
                             "no equals sign\n"
                             "[FileName]\n"
                             "Data1='x.txt'\n"
                             "Empty=\n"
                             "[Application]\n"
                             "Title=second";
    std::vector<std::string> lines;
    for (const ProfileLine& line : ProfileLines(fromUtf8(text)))
        lines.push_back(toUtf8(shown(line)));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 [] before=1",
                         "4 [Application] header",
                         "5 [Application] Title=漫画 (quoted)",
                         "7 [FileName] header",
                         "8 [FileName] Data1=x.txt (quoted)",
                         "9 [FileName] Empty=",
                         "10 [Application] header",
                         "11 [Application] Title=second",
                     }));
    // The read itself finds what the list says of the first section's keys.
    EXPECT_EQ(FindProfileString(fromUtf8(text), "Application", "Title"), fromUtf8("漫画"));
    EXPECT_EQ(FindProfileString(fromUtf8(text), "FileName", "Data1"), "x.txt");
}
