/*
 * Checks how settings text becomes strings and 32-bit integers. A table of texts goes straight to
 * the converter, one test per row; the remaining tests write a real file into a temporary folder
 * and read it back through TIniFile, so that unquoting, cutting and conversion are seen acting
 * together.
 */
#include "IniFile.h"

#include "CaseName.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// No text in the table spells -77, so getting it back can only mean that the conversion was
// refused.
constexpr std::int32_t dflt = -77;

struct IntegerCase {
    const char* name;
    const char* text;
    std::int32_t expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

class IniInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ConvertsOrGivesTheDefault) {
    EXPECT_EQ(IniTextToInt(GetParam().text, dflt), GetParam().expected);
}

// Hex digits give a 32-bit pattern, so $80000000 is INT32_MIN, while decimal 2147483648 is out of
// range and gives the default. Leading zeros do not count towards the size: ten hex digits still
// give 31. A blank may precede "$" but not "0x".
INSTANTIATE_TEST_SUITE_P(
    Texts, IniInteger,
    testing::Values(
        IntegerCase{"Plain", "12", 12}, IntegerCase{"AfterBlanks", "  12", 12},
        IntegerCase{"Plus", "+12", 12}, IntegerCase{"Minus", "-12", -12},
        IntegerCase{"MinusZero", "-0", 0}, IntegerCase{"HexPrefix", "0x1F", 31},
        IntegerCase{"HexPrefixUpper", "0X1f", 31}, IntegerCase{"Dollar", "$1F", 31},
        IntegerCase{"DollarAfterBlank", " $1f", 31},
        IntegerCase{"AllBitsIsMinusOne", "0xFFFFFFFF", -1},
        IntegerCase{"HighBitIsNegative", "$80000000", INT32_MIN},
        IntegerCase{"HexLeadingZeros", "0x000000001F", 31},
        IntegerCase{"DecimalLeadingZeros", "-000002147483648", INT32_MIN},
        IntegerCase{"Largest", "2147483647", INT32_MAX},
        IntegerCase{"Smallest", "-2147483648", INT32_MIN}, IntegerCase{"PrefixAlone", "0x", dflt},
        IntegerCase{"HexTooLarge", "0x123456789", dflt},
        IntegerCase{"HexOneBitPast32", "0x100000000", dflt},
        IntegerCase{"DecimalTooLarge", "2147483648", dflt},
        IntegerCase{"DecimalTooSmall", "-2147483649", dflt},
        IntegerCase{"TrailingLetters", "12abc", dflt}, IntegerCase{"TrailingBlank", "12 ", dflt},
        IntegerCase{"SignBeforeHexPrefix", "-0x10", dflt},
        IntegerCase{"SignBeforeDollar", "-$10", dflt},
        IntegerCase{"BlankBeforeHexPrefix", " 0x10", dflt}, IntegerCase{"DollarAlone", "$", dflt},
        IntegerCase{"SignAlone", "-", dflt}, IntegerCase{"TabIsNoBlank", "\t12", dflt},
        IntegerCase{"Empty", "", dflt}, IntegerCase{"Blanks", "   ", dflt},
        IntegerCase{"Bracketed",
                    "\xA2"
                    "12\xA3",
                    dflt},
        IntegerCase{"HugeDigitRun", "99999999999999999999999999999999", dflt}),
    CaseName());

TEST(IniFile, ReadsStringsAndIntegersFromItsFile) {
    const TempDir dir;
    const TIniFile ini(dir.write("Koma.ini", "[Application]\r\nTitle=\"  漫画 \"\r\n"
                                             "MaxComicNum=\" 3\"\r\nBad=3x\r\n"));
    EXPECT_EQ(ini.ReadString("Application", "Title", "x"), "  漫画 ");
    EXPECT_EQ(ini.ReadString("Application", "None", "x"), "x");
    // The quotes come off first and leave " 3", whose leading blank the conversion accepts.
    EXPECT_EQ(ini.ReadInteger("Application", "MaxComicNum", 6), 3);
    EXPECT_EQ(ini.ReadInteger("Application", "Bad", 6), 6);
    EXPECT_EQ(ini.ReadInteger("Application", "None", 6), 6);
    // This file was never written, so the default must come back without an error.
    EXPECT_EQ(TIniFile(dir.folder() + "none.ini").ReadInteger("Application", "MaxComicNum", 6), 6);
}

TEST(IniFile, ValuesComeBackCutTo1023Bytes) {
    const TempDir dir;
    // The number is 1022 zeros and "12", 1024 bytes in all: the cut drops the final 2, leaving a
    // value of 1 where the whole text would give 12.
    const TIniFile ini(
        dir.write("Koma.ini", "[s]\r\nexact=" + std::string(1023, 'x') + "\r\nover=" +
                                  std::string(1024, 'y') + "\r\nlong=" + std::string(5000, 'z') +
                                  "\r\nnumber=" + std::string(1022, '0') + "12\r\n"));
    EXPECT_EQ(ini.ReadString("s", "exact", ""), std::string(1023, 'x'));
    EXPECT_EQ(ini.ReadString("s", "over", ""), std::string(1023, 'y'));
    EXPECT_EQ(ini.ReadString("s", "long", ""), std::string(1023, 'z'));
    EXPECT_EQ(ini.ReadString("s", "none", std::string(2000, 'd')), std::string(1023, 'd'))
        << "the default too";
    EXPECT_EQ(ini.ReadInteger("s", "number", 6), 1) << "the integer read converts the cut text";
}

} // namespace
