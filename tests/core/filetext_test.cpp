// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "model/filetext.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>

namespace vantrel {
namespace {

struct FloatTextCase {
    const char* name;
    double value;
    const char* text;
};
class FloatToFileText : public testing::TestWithParam<FloatTextCase> {};

// The cases show rounding to fifteen significant digits, no trailing zeros, "0" for negative zero,
// and a capital E with a bare exponent for values below 0.0001 or from 1E15 upwards. Example:
// 999999999999999.9 has sixteen digits and rounds up to 1E15.
TEST_P(FloatToFileText, WritesFifteenSignificantDigits)
{
    EXPECT_EQ(floatToFileText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatToFileText,
    testing::Values(FloatTextCase{"OneTenth", 0.1, "0.1"}, FloatTextCase{"Negative", -2.5, "-2.5"},
                    FloatTextCase{"OneThird", 1.0 / 3.0, "0.333333333333333"},
                    FloatTextCase{"TenThousandthIsExponent", 0.00001, "1E-5"},
                    FloatTextCase{"ThousandthIsFixed", 0.0001, "0.0001"},
                    FloatTextCase{"SmallExponent", 0.00005, "5E-5"},
                    FloatTextCase{"SmallExponentWithFraction", 0.000012, "1.2E-5"},
                    FloatTextCase{"Fraction", 123.4, "123.4"}, FloatTextCase{"Half", 0.5, "0.5"},
                    FloatTextCase{"LargestFixed", 1e14, "100000000000000"},
                    FloatTextCase{"SmallestLargeExponent", 1e15, "1E15"},
                    FloatTextCase{"FifteenDigitsOfAHugeNumber", 123456789012345678.0,
                                  "1.23456789012346E17"},
                    FloatTextCase{"Zero", 0.0, "0"}, FloatTextCase{"NegativeZero", -0.0, "0"},
                    FloatTextCase{"RoundsTheLastDigit", 2.0 / 3.0 * 1e5, "66666.6666666667"},
                    FloatTextCase{"RoundsUpToAnExponent", 999999999999999.9, "1E15"},
                    FloatTextCase{"Million", 1500000, "1500000"},
                    FloatTextCase{"TinyNegative", -1e-300, "-1E-300"}),
    test::CaseName());

struct ReadFloatCase {
    const char* name;
    const char* text;
    double expected;
};
class FileTextToFloatDef : public testing::TestWithParam<ReadFloatCase> {};

// The default -99 is not a value any case parses to, so a failed parse cannot pass for a real
// result.
TEST_P(FileTextToFloatDef, AcceptsCommaOrPointAndFallsBack)
{
    EXPECT_EQ(fileTextToFloatDef(GetParam().text, -99.0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FileTextToFloatDef,
    testing::Values(
        ReadFloatCase{"DecimalComma", "1,5", 1.5}, ReadFloatCase{"DecimalPoint", "1.5", 1.5},
        ReadFloatCase{"PointGrouping", "1.234,5", -99},
        ReadFloatCase{"CommaGrouping", "1,234.5", -99},
        ReadFloatCase{"SurroundingSpaces", " 2.5 ", 2.5}, ReadFloatCase{"PlusSign", "+3", 3},
        ReadFloatCase{"NoLeadingDigit", "-.5", -0.5}, ReadFloatCase{"NoTrailingDigit", "5.", 5},
        ReadFloatCase{"Exponent", "1e3", 1000}, ReadFloatCase{"NegativeExponent", "1E-5", 0.00001},
        ReadFloatCase{"ExponentWithoutDigits", "2e", -99}, ReadFloatCase{"Empty", "", -99},
        ReadFloatCase{"PointAlone", ".", -99}, ReadFloatCase{"Infinity", "inf", -99},
        ReadFloatCase{"NaN", "nan", -99}, ReadFloatCase{"Hexadecimal", "0x10", -99},
        ReadFloatCase{"Overflow", "1e999", -99}, ReadFloatCase{"LeadingTab", "\t1", -99},
        ReadFloatCase{"TwoNumbers", "1 2", -99}),
    test::CaseName());

TEST(FileText, NumbersIgnoreTheUserLocale)
{
    // A German locale writes "0,5" through printf; the file must still say 0.5.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so its text is copied before
    // the locale changes.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE locale not installed";
    EXPECT_EQ(floatToFileText(0.5), "0.5");
    EXPECT_EQ(fileTextToFloatDef("0.5", 0), 0.5);
    // Only EXPECT checks come before this line, so the old locale is restored even when they fail.
    std::setlocale(LC_ALL, saved.c_str());
}

// Only an optional sign and decimal digits are read, within the 32-bit signed range.
TEST(FileText, IntegersAreDecimalWithinThirtyTwoBits)
{
    EXPECT_EQ(fileTextToIntDef("42", 0), 42);
    EXPECT_EQ(fileTextToIntDef("-7", 0), -7);
    EXPECT_EQ(fileTextToIntDef("+7", 0), 7);
    EXPECT_EQ(fileTextToIntDef("2147483647", 0), 2147483647);
    EXPECT_EQ(fileTextToIntDef("-2147483648", 0), std::numeric_limits<std::int32_t>::min());
    // Leading zeros do not count towards the length a number may have.
    EXPECT_EQ(fileTextToIntDef("0000000000000042", 0), 42);
    EXPECT_EQ(fileTextToIntDef("-00000000000002147483648", 0),
              std::numeric_limits<std::int32_t>::min());
    // Thirteen zeros read as 0, not as the default 5.
    EXPECT_EQ(fileTextToIntDef("0000000000000", 5), 0);
    // "000000000002147483648" is refused because, with its zeros stripped, it is still one above
    // the largest value.
    for (const char* bad : {"2147483648", "1.0", "", " 1", "$10", "1e3", "-", "99999999999999",
                            "000000000002147483648"})
        EXPECT_EQ(fileTextToIntDef(bad, -5), -5) << bad;
}

// Ties go to the even neighbour on both sides of zero, values beyond the range are clamped to the
// 32-bit maximum, and NaN gives 0.
TEST(FileText, RoundHalfEven)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2030.5), 2030);
    EXPECT_EQ(roundHalfEven(2031.5), 2032);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct ColorCase {
    const char* name;
    Color color;
    const char* text;
};
class ColorText : public testing::TestWithParam<ColorCase> {};

// A value with a name is written under it. Any other value is written as "$" and eight hex digits
// with red in the low byte, so rgb(0xA1, 0xB2, 0xC3) becomes $00C3B2A1. This holds for values
// whose high byte is 0xFF as well.
TEST_P(ColorText, WritesNamesOrHexAndReadsThemBack)
{
    EXPECT_EQ(colorToString(GetParam().color), GetParam().text);
    EXPECT_EQ(stringToColor(GetParam().text), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorText,
                         testing::Values(ColorCase{"Unnamed", rgb(0xA1, 0xB2, 0xC3), "$00C3B2A1"},
                                         ColorCase{"Gray", 0x808080, "clGray"},
                                         ColorCase{"Red", 0x0000FF, "clRed"},
                                         ColorCase{"None", 0x1FFFFFFF, "clNone"},
                                         ColorCase{"Default", 0x20000000, "clDefault"},
                                         ColorCase{"SystemButtonFace", 0xFF00000F, "clBtnFace"},
                                         ColorCase{"SystemMenuBar", 0xFF00001E, "clMenuBar"},
                                         ColorCase{"UnnamedSystemColour", 0xFF000019, "$FF000019"},
                                         ColorCase{"SkyBlue", 0x00F0CAA6, "clSkyBlue"}),
                         test::CaseName());

// "-1" wraps round to all bits set.
TEST(ColorText, ReadsNamesInAnyCaseAndDecimalNumbers)
{
    EXPECT_EQ(stringToColor("CLred"), 0x0000FFu);
    EXPECT_EQ(stringToColor("255"), 0x0000FFu);
    EXPECT_EQ(stringToColor("$ff"), 0xFFu);
    EXPECT_EQ(stringToColor("-1"), 0xFFFFFFFFu);
}

TEST(ColorText, RefusesTextThatIsNoColour)
{
    // "$123456789" has nine hex digits and 4294967296 is one past the 32-bit range, so neither is
    // accepted.
    for (const char* bad : {"xyz", "", "$", "$123456789", "4294967296", "$12G", "clRedd"}) {
        try {
            stringToColor(bad);
            // This is reached only when stringToColor returns instead of throwing.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

// roundToGeneralText gives the double that its fifteen-digit text reads back as.
// shortestDoubleText keeps as many digits as it takes, seventeen in the case of 0.1 + 0.2.
TEST(FileText, GeneralTextKeepsFifteenDigits)
{
    EXPECT_EQ(roundToGeneralText(1.0 / 3.0), 0.333333333333333);
    EXPECT_EQ(roundToGeneralText(1.25), 1.25);
    EXPECT_EQ(shortestDoubleText(2021.5), "2021.5");
    EXPECT_EQ(shortestDoubleText(0.1 + 0.2), "0.30000000000000004");
}

} // namespace
} // namespace vantrel
