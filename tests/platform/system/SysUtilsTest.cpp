/*
 * Checks text helpers on raw byte strings: formatting, number conversion, path splitting and
 * comparison without regard to ASCII case. Tables of cases hold inputs beside expected results;
 * the path and comparison tables run as parameterised tests, so each row passes or fails under its
 * own name. Many rows use code page 932 characters whose second byte equals an ASCII letter or a
 * backslash, because code that looks at single bytes would mistake it for one.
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
    // The precision counts digits only: 123 is not cut to two, and the minus sign of -1 comes on
    // top of its two digits.
    EXPECT_EQ(Format("%.02d|%.02d|%.02d|%.02d", 0, 7, 123, -1), "00|07|123|-01");
    // The lowest 64-bit value has no positive counterpart, so negating it before writing its
    // digits would overflow.
    EXPECT_EQ(Format("%d", std::int64_t{INT64_MIN}), "-9223372036854775808");
    // A width pads on the left, or on the right with "-", while a precision on %s cuts the text,
    // here to "ab".
    EXPECT_EQ(Format("[%5s][%-5s][%.2s][%4d]", "ab", "ab", "abcd", 42), "[   ab][ab   ][ab][  42]");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("ﾌｧｲﾙ %s は開けません"_sjis, "%d"), "ﾌｧｲﾙ %d は開けません"_sjis)
        << "an argument is not formatted again";
}

// Format and arguments must agree in number and type: a missing argument, a leftover one, an
// unknown or unfinished specifier and an excessive width all throw EConvertError.
TEST(Format, RejectsFormatsThatDoNotFitTheArguments) {
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%s", 1), EConvertError);
    EXPECT_THROW(Format("%x", 1), EConvertError);
    EXPECT_THROW(Format("%", 1), EConvertError);
    EXPECT_THROW(Format("none", 1), EConvertError);
    EXPECT_THROW(Format("%99999d", 1), EConvertError);
}

TEST(IntToStr, WritesDecimalText) {
    EXPECT_EQ(IntToStr(0), "0");
    // The magnitude 2147483648 does not fit a 32-bit int, so the LL suffix keeps the literal
    // 64-bit.
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(6), "6");
}

struct PathCase {
    const char* name;
    std::string path;
    std::string folder;
    std::string file;
};

// GoogleTest finds this overload through the parameter's namespace and shows the row's name in its
// output instead of a dump of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathParts : public testing::TestWithParam<PathCase> {};

// The folder keeps its closing delimiter, so in each row folder and file joined give the path
// again. "/", "\" and a drive's ":" all delimit, and without one the folder is empty.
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
    // 0x41 and 0x61 are "A" and "a" when the lead byte 0x83 is ignored, so two different
    // characters compare equal here.
    EXPECT_TRUE(SameText("\x83\x41", "\x83\x61")) << "every byte on its own";
}

// Pairs of texts and whether they are equal but for case, read byte by byte
// and read as code page 932.
struct CaseBlindCase {
    const char* name;
    std::string a;
    std::string b;
    bool sameAsBytes;
    bool sameAsCodePage932;
};

void PrintTo(const CaseBlindCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseBlindComparison : public testing::TestWithParam<CaseBlindCase> {};

// Each pair is compared in both orders, since a comparison that folds only one side could pass in
// one order and fail in the other.
TEST_P(CaseBlindComparison, FoldsOnlyTheLettersAToZ) {
    const CaseBlindCase& c = GetParam();
    EXPECT_EQ(sameIgnoringAsciiCase(c.a, c.b, TextBytes::Single), c.sameAsBytes);
    EXPECT_EQ(sameIgnoringAsciiCase(c.b, c.a, TextBytes::Single), c.sameAsBytes) << "swapped";
    EXPECT_EQ(sameIgnoringAsciiCase(c.a, c.b, TextBytes::CodePage932), c.sameAsCodePage932);
    EXPECT_EQ(sameIgnoringAsciiCase(c.b, c.a, TextBytes::CodePage932), c.sameAsCodePage932)
        << "swapped";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CaseBlindComparison,
    testing::Values(
        CaseBlindCase{"Letters", "Koma.INI", "kOMA.ini", true, true},
        CaseBlindCase{"FirstAndLastLetters", "AZaz", "azAZ", true, true},
        CaseBlindCase{"LengthsDiffer", "Data", "Dat", false, false},
        CaseBlindCase{"Empty", "", "", true, true},
        // The bytes 32 below or above the letters' neighbours are no case pairs.
        CaseBlindCase{"AtSignAndGraveAccent", "@", "`", false, false},
        CaseBlindCase{"BracketAndBrace", "[", "{", false, false},
        CaseBlindCase{"Latin1Letters", "\xC9", "\xE9", false, false},
        // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: a second byte may look like "A".
        CaseBlindCase{"SecondByteLikeALetter", "\x83\x41", "\x83\x61", true, false},
        CaseBlindCase{"LetterAfterADoubleByteCharacter", "\x83\x41x", "\x83\x41X", true, true},
        // "Б" is 0x84 0x41.
        CaseBlindCase{"OtherDoubleByteCharacter", "\x83\x41", "\x84\x41", false, false},
        // "メ" is 0x83 0x81, whose second byte has the value of a lead
        // byte; the "Z" after it starts a character.
        CaseBlindCase{"SecondByteWithALeadByteValue", "\x83\x81Z", "\x83\x81z", true, true}),
    CaseName());

TEST(AsciiCase, LowersAndRaisesOnlyTheLettersAToZ) {
    // The characters beside the letter ranges, "@", "[", "`" and "{", and the byte 0xC9 above
    // ASCII must come through unchanged.
    EXPECT_EQ(asciiLowerCase("@AZ[`az{\xC9", TextBytes::Single), "@az[`az{\xC9");
    EXPECT_EQ(asciiLowerCase("@AZ[`az{\xC9", TextBytes::CodePage932), "@az[`az{\xC9");
    // "ア" (0x83 0x41) and "B".
    const std::string katakanaA = "\x83\x41";
    // The "b" is a string of its own because it is also a hex digit: written straight after \x61
    // it would become part of that escape.
    EXPECT_EQ(asciiLowerCase(katakanaA + "B", TextBytes::Single), "\x83\x61" + std::string("b"));
    EXPECT_EQ(asciiLowerCase(katakanaA + "B", TextBytes::CodePage932), katakanaA + "b")
        << "the second byte of ア stays";
    // Both ends of each letter range, their direct neighbours, a digit, the null byte, and 0xC9
    // with 0xE9, which differ by 32 as a case pair would but must stay as they are.
    const struct {
        char byte;
        char lower;
        char upper;
    } bytes[] = {{'A', 'a', 'A'},    {'Z', 'z', 'Z'},          {'a', 'a', 'A'},
                 {'z', 'z', 'Z'},    {'@', '@', '@'},          {'[', '[', '['},
                 {'`', '`', '`'},    {'{', '{', '{'},          {'1', '1', '1'},
                 {'\0', '\0', '\0'}, {'\xC9', '\xC9', '\xC9'}, {'\xE9', '\xE9', '\xE9'}};
    for (const auto& b : bytes) {
        // The byte is shown as a number, since the null byte and those above ASCII would not print
        // readably.
        EXPECT_EQ(asciiLower(b.byte), b.lower) << static_cast<int>(b.byte);
        EXPECT_EQ(asciiUpper(b.byte), b.upper) << static_cast<int>(b.byte);
    }
}

TEST(IntToHex, WritesCapitalDigitsZeroFilledToTheWidth) {
    // The digit count is a minimum: it adds zeros but never cuts, zero still gives one digit, and
    // a negative count adds nothing.
    const struct {
        std::uint64_t value;
        int digits;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {0, 2, "00"},
        {0x0A, 2, "0A"},
        {0x3D, 2, "3D"},
        {0xFF, 2, "FF"},
        {0x1F4, 2, "1F4"}, // wider than asked for
        {0xABCDEF, 8, "00ABCDEF"},
        {0x10, -1, "10"},
        {UINT64_MAX, 2, "FFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToHex(c.value, c.digits), c.text) << c.value << " in " << c.digits;
}

TEST(HexDigitValue, KnowsTheSixteenDigitsInBothCases) {
    // The rows giving -1 include the characters just outside each range, such as "/" and ":"
    // around the decimal digits and "@" and "G" around the capitals, where a bound off by one
    // would show.
    const struct {
        char digit;
        int value;
    } digits[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'/', -1},
                  {':', -1}, {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}};
    for (const auto& d : digits)
        EXPECT_EQ(hexDigitValue(d.digit), d.value) << d.digit;
}

} // namespace
