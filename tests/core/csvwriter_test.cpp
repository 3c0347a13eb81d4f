// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "csv/csvwriter.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct TextFormCase {
    const char* name;
    TextRows rows;
    std::string csv;
    std::string tabs;
};
class TextForms : public testing::TestWithParam<TextFormCase> {};

TEST_P(TextForms, QuoteOnlyWhatTheSeparatorsWouldSplit)
{
    EXPECT_EQ(csvwriter::csvLines(GetParam().rows), GetParam().csv);
    EXPECT_EQ(csvwriter::csvFile(GetParam().rows), "\xEF\xBB\xBF" + GetParam().csv);
    EXPECT_EQ(csvwriter::tabText(GetParam().rows), GetParam().tabs);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TextForms,
    testing::Values(
        TextFormCase{"PlainCellsAndCrLfLineEnds",
                     {{"ID", "Color", "Action or Pathway"}, {"-->1", "", "Current Situation"}},
                     "ID,Color,Action or Pathway\r\n-->1,,Current Situation\r\n",
                     "ID\tColor\tAction or Pathway\n-->1\t\tCurrent Situation\n"},
        TextFormCase{"Comma", {{"1,50", "x"}}, "\"1,50\",x\r\n", "1,50\tx\n"},
        TextFormCase{"DoubleQuote",
                     {{"'Pump' \"station\""}},
                     "\"'Pump' \"\"station\"\"\"\r\n",
                     "\"'Pump' \"\"station\"\"\"\n"},
        TextFormCase{"LineBreaks",
                     {{"a\nb", "c\r\nd"}},
                     "\"a\nb\",\"c\r\nd\"\r\n",
                     "\"a\nb\"\t\"c\r\nd\"\n"},
        TextFormCase{"Tab", {{"a\tb", "c"}}, "a\tb,c\r\n", "\"a\tb\"\tc\n"},
        TextFormCase{"Utf8Passes",
                     {{"Dijk \xC3\xA9\xC3\xA9n"}},
                     "Dijk \xC3\xA9\xC3\xA9n\r\n",
                     "Dijk \xC3\xA9\xC3\xA9n\n"},
        TextFormCase{"EmptyRowsStayLines", {{}, {""}, {"", ""}}, "\r\n\r\n,\r\n", "\n\n\t\n"},
        TextFormCase{"NoRows", {}, "", ""}),
    test::CaseName());

} // namespace
} // namespace vantrel
