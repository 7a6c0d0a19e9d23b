#include "CodePage.h"

#include "CaseName.h"
#include "SysUtils.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace {

TEST(CodePage, ValidShiftJisSurvivesTheRoundTripThroughUtf8) {
    // ASCII, "ソ表" (second bytes 0x5C), half-width "｢ｱ｣", the NEC circled
    // digit ① (0x8740), an IBM extension kanji (0xFA5C) and the first
    // character of the user-defined area (0xF040).
    const std::string text = "a\\b \x83\x5C\x95\x5C \xA2\xB1\xA3 \x87\x40 \xFA\x5C \xF0\x40";
    const std::string utf8 = toUtf8(text);
    EXPECT_EQ(utf8, "a\\b ソ表 ｢ｱ｣ ① \xE7\xBA\x8A \xEE\x80\x80");
    EXPECT_EQ(fromUtf8(utf8), text);
}

TEST(CodePage, BytesThatStartNoCharacterBecomeReplacementCharacters) {
    EXPECT_EQ(toUtf8("a\x80z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(toUtf8("\xFD\xFE\xFF"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8("end\x83"), "end\xEF\xBF\xBD") << "a lead byte cut off at the end";
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(fromUtf8("€ and 😀"), "? and ?");
    EXPECT_EQ(fromUtf8("a\xC3(b"), "a?(b") << "a broken sequence loses only its first byte";
    EXPECT_EQ(fromUtf8("\xE3\x81"), "?") << "a sequence cut off at the end";
    EXPECT_EQ("終了しますか？"_sjis, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
}

// Text from elsewhere may hold the JIS tables' forms of characters that code
// page 932 has under other code points; each is taken for its character. Code
// points that Windows' table alone gives to bytes that start no character are
// no characters.
TEST(CodePage, JisFormsAreTakenForTheirCharacters) {
    const struct {
        const char* utf8;
        std::string cp932;
    } cases[] = {
        {"〜", "\x81\x60"}, {"～", "\x81\x60"}, {"−", "\x81\x7C"}, {"－", "\x81\x7C"},
        {"‖", "\x81\x61"},  {"∥", "\x81\x61"},  {"—", "\x81\x5C"}, {"―", "\x81\x5C"},
        {"¢", "\x81\x91"},  {"£", "\x81\x92"},  {"¬", "\x81\xCA"}, {"¥", "\\"},
        {"‾", "~"},         {"\u0080", "?"},    {"\uF8F0", "?"},   {"\uF8F3", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUtf8(c.utf8), c.cp932) << c.utf8;
}

TEST(CodePage, SecondBytesAreNotCharacterStarts) {
    const std::string text = "\x83\x5Cx\x83"; // ソ, x, a lead byte without its second byte
    EXPECT_EQ(charLength(text, 0), 2u);
    EXPECT_FALSE(isCharStart(text, 1));
    EXPECT_TRUE(isCharStart(text, 2));
    EXPECT_EQ(charLength(text, 3), 1u);
    EXPECT_EQ(charLength("\x83=", 0), 1u) << "'=' cannot be a second byte";
}

// A text, a byte limit and what is left of the text within it.
struct CutCase {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    std::string kept;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutAtCharBoundary : public testing::TestWithParam<CutCase> {};

TEST_P(CutAtCharBoundary, NeverSplitsADoubleByteCharacter) {
    EXPECT_EQ(cutAtCharBoundary(GetParam().text, GetParam().maxBytes), GetParam().kept);
}

// "ソ" is 0x83 0x5C, "メ" 0x83 0x81 (a second byte with a lead byte's value),
// "ｱｲｳ" the single bytes 0xB1 0xB2 0xB3.
INSTANTIATE_TEST_SUITE_P(
    Texts, CutAtCharBoundary,
    testing::Values(CutCase{"Ascii", "abcdef", 3, "abc"}, CutCase{"LimitAtTheEnd", "ab", 2, "ab"},
                    CutCase{"LimitPastTheEnd", "ab", 5, "ab"}, CutCase{"NoBytes", "ab", 0, ""},
                    CutCase{"LimitBetweenTheTwoBytes", "a\x83\x5C", 2, "a"},
                    CutCase{"FirstCharacterSplit", "\x83\x5C", 1, ""},
                    CutCase{"LimitAfterADoubleByteCharacter",
                            "\x83\x5C"
                            "b",
                            2, "\x83\x5C"},
                    CutCase{"SecondByteWithALeadByteValue", "\x83\x81x", 2, "\x83\x81"},
                    CutCase{"SplitAfterSuchASecondByte", "\x83\x81\x83\x81", 3, "\x83\x81"},
                    CutCase{"LeadByteWithoutSecondByte", "\x83=", 1, "\x83"},
                    CutCase{"HalfWidthKatakana", "\xB1\xB2\xB3", 2, "\xB1\xB2"}),
    CaseName());

// A place as "line:column", for results that read at a glance in a table.
std::string describe(const TextPlace& place) {
    return std::to_string(place.Line) + ":" + std::to_string(place.Column);
}

// "valid", or the place and the bad bytes in hex: "2:5 83 3D".
std::string describe(const std::optional<BadBytes>& bad) {
    if (!bad)
        return "valid";
    std::string text = describe(bad->Place);
    for (const char byte : bad->Bytes)
        text += " " + IntToHex(static_cast<unsigned char>(byte), 2);
    return text;
}

// "none", or the place and the character: "1:3 ①".
std::string describe(const std::optional<OutsideJis>& outside) {
    return outside ? describe(outside->Place) + " " + outside->Utf8 : "none";
}

// A text and what a check finds in it, described as above.
struct TextCase {
    const char* name;
    std::string text;
    std::string found;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstInvalidCp932Test : public testing::TestWithParam<TextCase> {};

TEST_P(FirstInvalidCp932Test, FindsTheFirstBytesThatAreNoCharacter) {
    EXPECT_EQ(describe(FirstInvalidCp932(GetParam().text)), GetParam().found);
}

// "ソ" is 0x83 0x5C, "メ" 0x83 0x81, "漢" 0x8A 0xBF, "ｱ" 0xB1; the first
// rows give each kind of bad bytes, the last ones how places are counted.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstInvalidCp932Test,
    testing::Values(
        TextCase{"Empty", "", "valid"},
        TextCase{"ControlBytesAndNul", std::string("\t\0\x7F", 3), "valid"},
        TextCase{"EveryPartOfTheCodePage",
                 // ASCII, half-width katakana, a kanji, NEC's ①, the first and
                 // last codes of the NEC-selected IBM extensions, of the IBM
                 // extensions and of the user-defined area.
                 "a\\~ \xB1 \x8A\xBF \x87\x40 \xED\x40\xEE\xFC \xFA\x40\xFC\x4B \xF0\x40\xF9\xFC",
                 "valid"},
        TextCase{"Byte80", "ab\x80", "1:3 80"}, TextCase{"ByteA0", "\xA0", "1:1 A0"},
        TextCase{"ByteFD", "\xB1\xFD", "1:2 FD"}, TextCase{"ByteFF", "\xFF", "1:1 FF"},
        TextCase{"LeadByteBeforeAnEqualsSign", "\x83=x", "1:1 83"},
        TextCase{"LeadByteBefore7F", "\x88\x7F", "1:1 88"},
        TextCase{"LeadByteBeforeALineEnd", "\x83\x5C\x83\r\n", "1:2 83"},
        TextCase{"LeadByteAtTheEnd", "end\x83", "1:4 83"},
        TextCase{"GapInRow2", "\x81\xAD", "1:1 81 AD"},
        TextCase{"AfterTheLastKanjiOfLevel1", "\x98\x72\x98\x73", "1:2 98 73"},
        TextCase{"AfterTheLastKanjiOfLevel2", "\xEA\xA4\xEA\xA5", "1:2 EA A5"},
        TextCase{"Row9", "\x85\x40", "1:1 85 40"}, TextCase{"Row14", "\x87\x9F", "1:1 87 9F"},
        TextCase{"Row85", "\xEB\x40", "1:1 EB 40"},
        TextCase{"GapInTheNecSelectedIbmExtensions", "\xEE\xED", "1:1 EE ED"},
        TextCase{"AfterTheIbmExtensions", "\xFC\x4C", "1:1 FC 4C"},
        TextCase{"OnlyTheFirstIsReported", "\x80\xFF", "1:1 80"},
        TextCase{"DoubleByteCharactersAreOneColumn", "\x83\x5C\x83\x81\x83\x81\x80", "1:4 80"},
        TextCase{"CrLf", "ab\r\ncd\x80", "2:3 80"}, TextCase{"LoneCr", "ab\rc\x80", "2:2 80"},
        TextCase{"LoneLf", "ab\nc\x80", "2:2 80"},
        TextCase{"CrCrIsTwoLineEnds", "\r\r\x80", "3:1 80"},
        TextCase{"LfCrIsTwoLineEnds", "\n\r\x80", "3:1 80"},
        TextCase{"EveryKindOfLineEnd", "a\r\nb\rc\nd\r\n\r\n\x83\x5C\xFF", "6:2 FF"}),
    CaseName());

class FindCharacterTest : public testing::TestWithParam<TextCase> {};

// Looks for "@" or a NUL, characters as charLength cuts them.
TEST_P(FindCharacterTest, FindsTheFirstCharacterWanted) {
    EXPECT_EQ(describe(FindCharacter(
                  GetParam().text,
                  [](std::string_view c) { return c == "@" || c == std::string_view("", 1); })),
              GetParam().found);
}

// 0x83 0x40 is "ァ": its second byte is no "@".
INSTANTIATE_TEST_SUITE_P(
    Texts, FindCharacterTest,
    testing::Values(TextCase{"Empty", "", "valid"}, TextCase{"None", "abc\x83\x5C", "valid"},
                    TextCase{"First", "@", "1:1 40"},
                    TextCase{"Nul", std::string("ab\0", 3), "1:3 00"},
                    TextCase{"SecondByteIsNoCharacter", "\x83\x40", "valid"},
                    TextCase{"AfterADoubleByteCharacter", "\x83\x40@", "1:2 40"},
                    TextCase{"AfterALeadByteAlone", "\x83\r@", "2:1 40"},
                    TextCase{"OnlyTheFirst", "a@@", "1:2 40"},
                    TextCase{"OnALaterLine", "ab\r\nc\rd\n@", "4:1 40"}),
    CaseName());

// Every one- and two-byte text: FirstInvalidCp932 accepts exactly those that
// iconv converts without a replacement character, which the viewer shows as
// "�".
TEST(CodePage, FirstInvalidCp932AgreesWithTheConversionOnEveryCode) {
    int disagreements = 0;
    for (unsigned first = 0; first <= 0xFF; ++first)
        for (int second = -1; second <= 0xFF; ++second) {
            std::string text(1, static_cast<char>(first));
            if (second >= 0)
                text += static_cast<char>(second);
            const bool converts = toUtf8(text).find("\xEF\xBF\xBD") == std::string::npos;
            if (FirstInvalidCp932(text).has_value() == converts && ++disagreements <= 10)
                ADD_FAILURE() << describe(FirstInvalidCp932(text)) << " for a text that "
                              << (converts ? "converts" : "does not convert") << ": "
                              << toUtf8(text);
        }
    EXPECT_EQ(disagreements, 0);
}

// A text and whether it is plainly UTF-8.
struct Utf8Case {
    const char* name;
    std::string text;
    bool utf8;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class LooksLikeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(LooksLikeUtf8Test, TellsUtf8FromShiftJis) {
    EXPECT_EQ(LooksLikeUtf8(GetParam().text), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LooksLikeUtf8Test,
    testing::Values(Utf8Case{"Japanese", "終了しますか？\r\n", true},
                    Utf8Case{"TwoByteCharacter", "caf\xC3\xA9", true},
                    Utf8Case{"FourByteCharacter", "\xF0\x9F\x98\x80", true},
                    Utf8Case{"ByteOrderMarkThenAscii", "\xEF\xBB\xBFTitle=a", true},
                    Utf8Case{"ByteOrderMarkAlone", "\xEF\xBB\xBF", true},
                    Utf8Case{"LargestCharacter", "\xF4\x8F\xBF\xBF", true},
                    Utf8Case{"Empty", "", false}, Utf8Case{"PureAscii", "Title=abc\r\n", false},
                    Utf8Case{"ShiftJis", "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7", false},
                    Utf8Case{"Utf8ThenAShiftJisCharacter", "終了\x83\x5C", false},
                    Utf8Case{"CutShortAtTheEnd", "終了\xE3\x81", false},
                    Utf8Case{"CutShortBeforeAscii", "終\xE3\x81x", false},
                    Utf8Case{"LoneContinuationByte", "終\x80", false},
                    Utf8Case{"OverlongSlash", "終\xC0\xAF", false},
                    Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                    Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", false},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                    Utf8Case{"AboveTheLargestCharacter", "\xF4\x90\x80\x80", false},
                    Utf8Case{"ByteF5", "\xF5\x80\x80\x80", false},
                    Utf8Case{"Latin1", "caf\xE9", false}),
    CaseName());

class FirstOutsideJisX0208Test : public testing::TestWithParam<TextCase> {};

TEST_P(FirstOutsideJisX0208Test, FindsTheFirstCharacterOfTheExtensions) {
    EXPECT_EQ(describe(FirstOutsideJisX0208(GetParam().text)), GetParam().found);
}

// The rows "...First" and "...Last" hold the first or last code of a range
// between codes of JIS X 0208 or ASCII.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstOutsideJisX0208Test,
    testing::Values(TextCase{"Empty", "", "none"},
                    TextCase{"JisAndSingleBytes",
                             // Ideographic space (the first code), "╂" (the last of row 8),
                             // "亜" (the first kanji), "熙" (the last), "ｱ" and ASCII.
                             "\x81\x40\x84\xBE\x88\x9F\xEA\xA4\xB1~\\", "none"},
                    TextCase{"NecRowFirst", "a\x87\x40", "1:2 ①"},
                    TextCase{"NecRowLast", "a\x87\x9C\x81\x40", "1:2 ∪"},
                    TextCase{"NecCompanyMark", "\x87\x8A", "1:1 ㈱"},
                    TextCase{"NecCopyOfAJisCharacter", "\x81\xE0\x87\x90", "1:2 ≒"},
                    TextCase{"NecSelectedIbmFirst", "\x9F\xFC\xED\x40", "1:2 纊"},
                    TextCase{"NecSelectedIbmLast", "\xEE\xFC\x81\x40", "1:1 ＂"},
                    TextCase{"UserDefinedFirst", "\xEA\xA4\xF0\x40", "1:2 \xEE\x80\x80"},
                    TextCase{"UserDefinedLast", "\xF9\xFC", "1:1 \xEE\x9D\x97"},
                    TextCase{"IbmFirst", "\xFA\x40", "1:1 ⅰ"},
                    TextCase{"IbmLast", "\xFC\x4B", "1:1 黑"},
                    TextCase{"OnlyTheFirstIsReported", "\xFA\x40\x87\x40", "1:1 ⅰ"},
                    TextCase{"InvalidBytesArePassedOver", "\x87\x9F\x80\x87=\x87\x40", "1:5 ①"},
                    TextCase{"PlaceOnALaterLine", "ab\r\n\x8A\xBF\n\x8A\xBF\x87\x40", "3:2 ①"}),
    CaseName());

// Over every code that the code page has, the codes left alone are exactly
// JIS X 0208's 6,879 characters (524 symbols and letters, 2,965 kanji of
// level 1, 3,390 of level 2); the 2,725 others are NEC's 83, the 374
// NEC-selected and 388 IBM extensions and the 1,880 user-defined codes, each
// reported as itself.
TEST(CodePage, OnlyJisX0208CodesAreLeftAlone) {
    int jis = 0;
    int extensions = 0;
    for (unsigned first = 0x81; first <= 0xFC; ++first)
        for (unsigned second = 0x40; second <= 0xFC; ++second) {
            const std::string code{static_cast<char>(first), static_cast<char>(second)};
            if (charLength(code, 0) != 2 || FirstInvalidCp932(code))
                continue;
            const std::optional<OutsideJis> outside = FirstOutsideJisX0208(code);
            if (!outside) {
                ++jis;
                continue;
            }
            ++extensions;
            EXPECT_EQ(describe(outside), "1:1 " + toUtf8(code));
        }
    EXPECT_EQ(jis, 6879);
    EXPECT_EQ(extensions, 2725);
}

} // namespace
