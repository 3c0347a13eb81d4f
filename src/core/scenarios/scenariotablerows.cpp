// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenariotablerows.h"

#include "scenarios/scenariotable.h"

namespace vantrel::scenariotablerows {

namespace {

// The caption row both tables share: an empty first cell above the year or label column, then each
// scenario's name in index order.
std::vector<std::string> captionRow(const ScenarioTable& table)
{
    std::vector<std::string> row{""};
    for (int s = 0; s < table.scenarioCount(); ++s)
        row.push_back(table.scenarioName(s));
    return row;
}

} // namespace

std::string valueText(const ScenarioTable& table, int scenario, std::int32_t year)
{
    // cellValue gives none for a year without a value, so such a cell stays empty rather than
    // reading 0.
    const auto value = table.cellValue(scenario, year);
    return value ? floatToFileText(*value) : std::string();
}

std::string shownValueText(const ScenarioTable& table, int scenario, std::int32_t year,
                           char decimalSeparator)
{
    const auto value = table.cellValue(scenario, year);
    // The same value as valueText, but rounded to two decimals with the caller's separator, for
    // the screen only.
    return value ? twoDecimalsText(*value, decimalSeparator) : std::string();
}

std::string parameterText(double percent, char decimalSeparator)
{
    return twoDecimalsText(percent, decimalSeparator);
}

TextRows valueRows(const ScenarioTable& table)
{
    TextRows rows{captionRow(table)};
    // One caption row plus one row per year; when yearRowCount is 0 (a time-based project) only
    // the caption row is returned.
    rows.reserve(static_cast<std::size_t>(table.yearRowCount()) + 1);
    for (int r = 0; r < table.yearRowCount(); ++r) {
        // Row r is the year beginYear + r; with begin year 2020 the rows run 2020, 2021 and so on.
        const std::int32_t year = table.beginYear() + r;
        std::vector<std::string> row{intToFileText(year)};
        for (int s = 0; s < table.scenarioCount(); ++s)
            row.push_back(valueText(table, s, year));
        rows.push_back(std::move(row));
    }
    return rows;
}

TextRows parameterRows(const ScenarioTable& table)
{
    TextRows rows{captionRow(table)};
    for (int p = 0; p < ScenarioTable::ParameterCount; ++p) {
        // ParameterLabels follows the order of the Parameter enum, so label p and the cast of p
        // name the same parameter.
        std::vector<std::string> row{ParameterLabels[p]};
        for (int s = 0; s < table.scenarioCount(); ++s)
            row.push_back(
                parameterText(table.parameter(s, static_cast<ScenarioTable::Parameter>(p))));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string csvBytes(const ScenarioTable& table)
{
    // The parameters follow the values in the same file, as a second table.
    return csvwriter::csvFile(valueRows(table)) + csvwriter::csvLines(parameterRows(table));
}

} // namespace vantrel::scenariotablerows
