// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for numbers people type: every text gives the number meant or a refusal that
// names it, in a region writing "1,234.5" and in one writing "1.234,5".
#include "casename.h"
#include "model/typednumber.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vantrel {
namespace {

// Each region gives first the decimal sign, then the grouping sign, as the grouped cases below
// show. The third region groups with a no-break space.
const NumberSeparators PointRegion{U'.', U','};
const NumberSeparators CommaRegion{U',', U'.'};
const NumberSeparators SpaceRegion{U',', U'\u00A0'};

// One parameter row: a case name, the typed text, the region that decides which sign is decimal,
// and the value expected.
struct TypedCase {
    const char* name;
    const char* text;
    NumberSeparators region;
    /// None: refused.
    std::optional<double> value;
};

class TypedNumbers : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumbers, GiveTheNumberMeantOrARefusalNamingTheText)
{
    const TypedCase& c = GetParam();
    // The result carries either a value with an empty refusal, or no value with a refusal text.
    const TypedNumber typed = parseTypedNumber(c.text, c.region);
    if (c.value) {
        ASSERT_TRUE(typed.value) << typed.refusal;
        EXPECT_EQ(*typed.value, *c.value);
        EXPECT_TRUE(typed.refusal.empty());
    } else {
        EXPECT_FALSE(typed.value) << *typed.value;
        EXPECT_FALSE(typed.refusal.empty());
        // The message names what was typed, when anything was.
        if (*c.text) {
            // The typed text appears in single quotes, so "12x" must show as '12x'.
            EXPECT_NE(typed.refusal.find("'" + std::string(c.text) + "'"), std::string::npos)
                << typed.refusal;
        }
    }
}

// In the point region a comma only groups three digits, so "1,5" and "12,34" are refused. In the
// comma region "2.5" is still 2.5, but "25.000" is refused since its point could group. "1e400"
// overflows a double and is refused, as is invalid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumbers,
    testing::Values(TypedCase{"Plain", "12", PointRegion, 12},
                    TypedCase{"Decimals", "0.25", PointRegion, 0.25},
                    TypedCase{"SpacesAndSign", "  -3.5 ", PointRegion, -3.5},
                    TypedCase{"PlusSign", "+7", PointRegion, 7},
                    TypedCase{"Exponent", "1.5e3", PointRegion, 1500},
                    TypedCase{"LeadingPoint", ".5", PointRegion, 0.5},
                    TypedCase{"ThousandsGrouped", "25,000", PointRegion, 25000},
                    TypedCase{"ThousandsAndDecimals", "1,234.56", PointRegion, 1234.56},
                    TypedCase{"MillionsGrouped", "1,234,567", PointRegion, 1234567},
                    TypedCase{"CommaThatFitsNoRule", "1,5", PointRegion, std::nullopt},
                    TypedCase{"GroupsOfTwo", "12,34", PointRegion, std::nullopt},
                    TypedCase{"RegionalCommaOfAnotherRegion", "1.234,5", PointRegion, std::nullopt},
                    TypedCase{"PointsAsGroups", "1.234.567", PointRegion, std::nullopt},
                    TypedCase{"DecimalComma", "1,5", CommaRegion, 1.5},
                    TypedCase{"PointStillAPoint", "2.5", CommaRegion, 2.5},
                    TypedCase{"GroupedWithPoints", "1.234,5", CommaRegion, 1234.5},
                    TypedCase{"MillionsWithPoints", "1.234.567", CommaRegion, 1234567},
                    TypedCase{"PointThatCouldGroup", "25.000", CommaRegion, std::nullopt},
                    TypedCase{"TwoDecimalCommas", "1,2,3", CommaRegion, std::nullopt},
                    TypedCase{"GroupedBySpaces", "1\u00A0234,5", SpaceRegion, 1234.5},
                    TypedCase{"Letters", "abc", PointRegion, std::nullopt},
                    TypedCase{"Trailing", "12x", PointRegion, std::nullopt},
                    TypedCase{"Empty", "", PointRegion, std::nullopt},
                    TypedCase{"OnlySeparators", ",", PointRegion, std::nullopt},
                    TypedCase{"Overflow", "1e400", PointRegion, std::nullopt},
                    TypedCase{"InvalidUtf8", "1\xff", PointRegion, std::nullopt}),
    test::CaseName());

TEST(TypedWholeNumbers, AreWholeOrRefused)
{
    // Whole numbers follow the same rules and then refuse any fraction: "12,5", "2.5" and even
    // "1e3" are refused. In the comma region the refusal for "12.000" starts with the quoted text,
    // and a twenty-digit number is refused too.
    EXPECT_EQ(parseTypedWholeNumber("12,000", PointRegion).value, 12000);
    EXPECT_EQ(parseTypedWholeNumber("12.000", CommaRegion).refusal.find("'12.000'"), 0u);
    EXPECT_FALSE(parseTypedWholeNumber("12,5", PointRegion).value);
    EXPECT_FALSE(parseTypedWholeNumber("2.5", PointRegion).value);
    EXPECT_FALSE(parseTypedWholeNumber("1e3", PointRegion).value);
    EXPECT_EQ(parseTypedWholeNumber(" -40 ", PointRegion).value, -40);
    EXPECT_FALSE(parseTypedWholeNumber("99999999999999999999", PointRegion).value);
}

} // namespace
} // namespace vantrel
