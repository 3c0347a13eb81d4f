// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class Element;
class Project;
enum class PathwayType;

/// The cost-benefit detail table as text: two caption rows (groups, then columns), then one row
/// per project year with the year in column 0 and, for the years the selected element's series
/// covers, its values. The window's table, its CSV export and the command line all show these
/// cells.
namespace costbenefitdetail {

constexpr int ColumnCount = 18;
constexpr int CaptionRows = 2;

/// Columns of the table; 0 holds the year.
enum Column {
    Year,
    Condition,
    ConditionDelta,
    Initial,
    Transfer,
    Recurrent,
    Costs,
    CumCosts,
    PvCosts,
    Direct,
    BenefitsDelta,
    CoBenefits,
    Benefits,
    CumBenefits,
    PvBenefits,
    Net,
    CumNet,
    PvNet
};

/// Captions of row 0 (groups) and row 1 (columns).
const std::vector<std::string>& groupCaptions();
const std::vector<std::string>& columnCaptions();

/// The background kind of a value cell in the row of a valid year; None for cells that keep the
/// table's own background (the year, the co-benefits and the B-C columns, and the condition
/// columns of a time-based project).
enum class Shade { None, Condition, Costs, Benefits };
Shade cellShade(PathwayType type, int column);

/// Row of year t: t - begin year + CaptionRows.
int rowOfYear(std::int32_t beginYear, std::int32_t year);

/// A value as the table shows it: two decimals with "." as separator; empty for a value that
/// overflowed or is not defined.
std::string cellText(double value);

/// Number of year rows: one per project year, none when the end year lies before the begin year.
int yearRowCount(const Project& project);

/// Number of year rows, from the first, that hold the selected element's values (see
/// yearlySeries); their value cells take the column's shade. 0 without an element or with a
/// negative column.
int valuedYearCount(const Project& project, const Element* selected, int timeColumn);

/// The whole table for the selected element under a time column. Without an element, with a
/// negative column or for years the series does not cover, the value cells stay empty. No year
/// rows when the end year lies before the begin year.
std::vector<std::vector<std::string>> rows(const Project& project, const Element* selected,
                                           int timeColumn);

} // namespace costbenefitdetail
} // namespace vantrel
