// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/costbenefitdetail.h"

#include "costs/yearlyseries.h"
#include "project/project.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantrel::costbenefitdetail {

// The list has one entry per column, 18 in all. A group name stands over the first column of its
// group: Condition at 1, Costs at 3, Benefits at 9, B-C at 15.
const std::vector<std::string>& groupCaptions()
{
    static const std::vector<std::string> captions{"", "Condition", "", "Costs",    "", "",
                                                   "", "",          "", "Benefits", "", "",
                                                   "", "",          "", "B-C",      "", ""};
    return captions;
}

const std::vector<std::string>& columnCaptions()
{
    static const std::vector<std::string> captions{
        "",      "Total",     "delta",       "Initial", "Transfer", "Recurrent",
        "Total", "Cum Total", "PV Costs",    "Direct",  "delta",    "Co-benefits",
        "Total", "Cum Total", "PV Benefits", "B-C",     "Cum B-C",  "PV B-C"};
    return captions;
}

// The condition columns are shaded only in a condition-based project, the only kind for which
// rows() fills them.
Shade cellShade(PathwayType type, int column)
{
    switch (column) {
    case Condition:
    case ConditionDelta:
        return type == PathwayType::ConditionBased ? Shade::Condition : Shade::None;
    case Initial:
    case Transfer:
    case Recurrent:
    case Costs:
    case CumCosts:
    case PvCosts:
        return Shade::Costs;
    case Direct:
    case BenefitsDelta:
    case Benefits:
    case CumBenefits:
    case PvBenefits:
        return Shade::Benefits;
    default:
        return Shade::None;
    }
}

// With begin 2020, year 2023 falls 3 rows below the caption rows.
int rowOfYear(std::int32_t beginYear, std::int32_t year)
{
    return year - beginYear + CaptionRows;
}

std::string cellText(double value)
{
    if (!std::isfinite(value))
        return {};
    // The largest double has 309 integer digits.
    std::array<char, 400> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    return std::string(buf.data(), res.ptr);
}

// An end year before the begin year gives 0 rows instead of a negative count.
int yearRowCount(const Project& project)
{
    const std::int32_t begin = project.beginYear();
    return project.endYear() < begin ? 0 : project.endYear() - begin + 1;
}

// Gives 0 when nothing is selected or no time column is chosen.
int valuedYearCount(const Project& project, const Element* selected, int timeColumn)
{
    return selected && timeColumn >= 0 ? seriesYearCount(project, *selected, timeColumn) : 0;
}

// The table always has both caption rows and one row per year with its year filled in, even with
// no selection. Value cells stay empty unless the series fills them.
std::vector<std::vector<std::string>> rows(const Project& project, const Element* selected,
                                           int timeColumn)
{
    const std::int32_t begin = project.beginYear();
    const std::int32_t yearCount = yearRowCount(project);
    std::vector<std::vector<std::string>> table;
    table.reserve(static_cast<std::size_t>(CaptionRows + yearCount));
    table.push_back(groupCaptions());
    table.push_back(columnCaptions());
    for (std::int32_t i = 0; i < yearCount; ++i) {
        std::vector<std::string> row(ColumnCount);
        row[Year] = std::to_string(begin + i);
        table.push_back(std::move(row));
    }
    if (!selected || timeColumn < 0)
        return table;

    // Condition cells are filled only for a condition-based project, matching cellShade.
    const bool conditionBased = project.elements().pathwayType() == PathwayType::ConditionBased;
    for (const YearlyValues& v : yearlySeries(project, *selected, timeColumn)) {
        // Each series year must lie between the begin and end years, or this row index falls
        // outside the table.
        auto& row = table[static_cast<std::size_t>(rowOfYear(begin, v.year))];
        if (conditionBased) {
            row[Condition] = cellText(v.condition);
            row[ConditionDelta] = cellText(v.conditionDelta);
        }
        row[Initial] = cellText(v.initial);
        row[Transfer] = cellText(v.transfer);
        row[Recurrent] = cellText(v.recurrent);
        row[Costs] = cellText(v.costs);
        row[CumCosts] = cellText(v.cumCosts);
        row[PvCosts] = cellText(v.pvCosts);
        row[Direct] = cellText(v.direct);
        row[BenefitsDelta] = cellText(v.benefits);
        row[Benefits] = cellText(v.benefits);
        row[CumBenefits] = cellText(v.cumBenefits);
        row[PvBenefits] = cellText(v.pvBenefits);
        row[Net] = cellText(v.net);
        row[CumNet] = cellText(v.cumNet);
        row[PvNet] = cellText(v.pvNet);
    }
    return table;
}

} // namespace vantrel::costbenefitdetail
