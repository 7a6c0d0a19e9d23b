#include "CodePage.h"

#include "CaseName.h"

#include <gtest/gtest.h>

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

} // namespace
