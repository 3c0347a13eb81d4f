// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"

#include <string>

namespace vantrel {

class ScenarioTable;

/// The two tables of the scenario screen as rows of text: the yearly values (a caption row of
/// scenario names, then one row per year) and the economic parameters (the same captions, then
/// the five parameter rows). The screen, its CSV export and the command line write the same rows.
namespace scenariotablerows {

/// The labels of the parameter rows, in order.
inline constexpr const char* ParameterLabels[] = {
    "Discount Rate [%]", "Economic Growth Rate [%]", "Factor initial costs [%]",
    "Factor transfer costs [%]", "Factor recurrent costs [%]"};

/// A value cell as the table keeps it: the general form with up to 15 significant digits,
/// empty for a year without a value.
std::string valueText(const ScenarioTable& table, int scenario, std::int32_t year);
/// A value cell as the screen shows it: two decimals with the given separator.
std::string shownValueText(const ScenarioTable& table, int scenario, std::int32_t year,
                           char decimalSeparator);
/// A parameter as the table keeps and shows it: two decimals.
std::string parameterText(double percent, char decimalSeparator = '.');

TextRows valueRows(const ScenarioTable& table);
TextRows parameterRows(const ScenarioTable& table);

/// Both tables, one after the other, as the scenario screen's CSV export writes them.
std::string csvBytes(const ScenarioTable& table);

} // namespace scenariotablerows
} // namespace vantrel
