/*
 * Checks the helpers that format text, convert numbers, split paths and compare text, by their
 * return values and, for formats that do not fit, by the EConvertError they throw. The path checks
 * run one body over a table of cases. Several inputs hold double-byte or other non-ASCII bytes,
 * which must neither split a path nor be folded to another case.
 */
#include "SysUtils.h"

#include "CaseName.h"
#include "CodePage.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, FormatsStringsAndZeroFilledNumbers) {
    EXPECT_EQ(Format("%sTitle%.02d.gif", "/koma/Data/", 3), "/koma/Data/Title03.gif");
    EXPECT_EQ(Format("%sC%.02d%.02d.gif", "D/", 12, 4), "D/C1204.gif");
    EXPECT_EQ(Format("Data%d", 6), "Data6");
    // The precision is a minimum number of digits and leaves out the sign: 123 keeps all three
    // digits, and -1 becomes -01.
    EXPECT_EQ(Format("%.02d|%.02d|%.02d|%.02d", 0, 7, 123, -1), "00|07|123|-01");
    // The smallest 64-bit value has no positive counterpart in its type, so its digits cannot be
    // had by simply negating it.
    EXPECT_EQ(Format("%d", std::int64_t{INT64_MIN}), "-9223372036854775808");
    // For strings the precision is a maximum instead: %.2s cuts "abcd" to "ab". A width pads on
    // the left, or on the right after a minus sign.
    EXPECT_EQ(Format("[%5s][%-5s][%.2s][%4d]", "ab", "ab", "abcd", 42), "[   ab][ab   ][ab][  42]");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("ﾌｧｲﾙ %s は開けません"_sjis, "%d"), "ﾌｧｲﾙ %d は開けません"_sjis)
        << "an argument is not formatted again";
}

TEST(Format, RejectsFormatsThatDoNotFitTheArguments) {
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%s", 1), EConvertError);
    EXPECT_THROW(Format("%x", 1), EConvertError);
    EXPECT_THROW(Format("%", 1), EConvertError);
    // An argument left over is as much an error as a missing one.
    EXPECT_THROW(Format("none", 1), EConvertError);
    EXPECT_THROW(Format("%99999d", 1), EConvertError);
}

TEST(IntToStr, WritesDecimalText) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(6), "6");
}

struct PathCase {
    const char* name;
    std::string path;
    std::string folder;
    std::string file;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathParts : public testing::TestWithParam<PathCase> {};

// The folder keeps its delimiter, so folder and file joined give the path again: "A:cfg.ini"
// splits into "A:" and "cfg.ini".
TEST_P(PathParts, SplitAtTheLastDelimiter) {
    EXPECT_EQ(ExtractFilePath(GetParam().path), GetParam().folder);
    EXPECT_EQ(ExtractFileName(GetParam().path), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathParts,
    testing::Values(PathCase{"Unix", "/opt/koma/koma", "/opt/koma/", "koma"},
                    PathCase{"Windows", "C:\\Apps\\VIEWER.EXE", "C:\\Apps\\", "VIEWER.EXE"},
                    PathCase{"Drive", "A:cfg.ini", "A:", "cfg.ini"},
                    PathCase{"Mixed", "sub\\dir/x.txt", "sub\\dir/", "x.txt"},
                    PathCase{"NameAlone", "cfg.ini", "", "cfg.ini"},
                    PathCase{"FolderAlone", "/etc/", "/etc/", ""}, PathCase{"Empty", "", "", ""},
                    // ソ is 0x83 0x5C: its second byte is no "\".
                    PathCase{"SecondByte5C", "\x83\x5C.ini", "", "\x83\x5C.ini"},
                    PathCase{"SecondByte5CInFolder", "d\\\x83\x5C\\x", "d\\\x83\x5C\\", "x"}),
    CaseName());

TEST(SameText, IgnoresTheCaseOfAsciiLettersOnly) {
    EXPECT_TRUE(SameText("Data", "dATA"));
    EXPECT_FALSE(SameText("Data", "Dat"));
    EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89")) << "é and É differ";
}

} // namespace
