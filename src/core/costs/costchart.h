// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "model/element.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class Project;
struct YearlyValues;

/// The cost chart: for the selected element, one line per time column (scenario, or tipping-time
/// column in a time-based project) through one quantity of the yearly series, with markers at
/// the years in which the elements along the pathway tip; and the value table of the plotted
/// numbers. Computed afresh for every draw; nothing of it is stored.
namespace costchart {

/// The quantity plotted, in the selector's order.
enum class CalculateMode {
    Costs,
    NPVCosts,
    Benefits,
    NPVBenefits,
    BenefitsCosts,
    NPVBenefitsCosts
};
inline constexpr int ModeCount = 6;

/// The selector's texts, in mode order ("Costs per year", "PV Costs", ...).
const std::vector<std::string>& modeTexts();

/// The quantity of one year that a mode plots.
double plottedValue(const YearlyValues& values, CalculateMode mode);

/// The title of a chart without an element.
inline constexpr const char* NoElementTitle = "[none]";

/// Caption and colour of a time column: the tipping-time column's own in a time-based project,
/// the scenario's otherwise.
std::string timeColumnCaption(const Project& project, int timeColumn);
Color timeColumnColor(const Project& project, int timeColumn);

using Point = std::pair<std::int32_t, double>;

/// One time column's line: the plotted value of every valid year whose value is defined, and
/// the same points again where an element along the pathway tips.
struct Line {
    std::string caption;
    Color color = colors::Black;
    std::vector<Point> points;
    std::vector<Point> markers;
};

struct Chart {
    std::string title = NoElementTitle;
    /// One per time column; none without an element.
    std::vector<Line> lines;
    /// Every year of the timeframe, begin to end (none when the end lies before the begin).
    std::vector<std::int32_t> years;
    /// values[k][i]: the value of time column k in years[i]; none outside the valid years or
    /// where it is not defined.
    std::vector<std::vector<std::optional<double>>> values;
    /// Why a line is shorter than its time column's valid years, one sentence per such line,
    /// for the reader of a chart whose legend lists a line that is hardly drawn.
    std::vector<std::string> notes;
};

/// The chart of `element` (none for no element) in a mode.
Chart costChart(const Project& project, const Element* element, CalculateMode mode);

/// The smallest and largest plotted value; none when nothing is plotted.
std::optional<std::pair<double, double>> valueRange(const Chart& chart);

/// The step between the time axis's labels: the user's desired increment, or the smallest whole
/// multiple of it at which labels `labelWidth` pixels wide (gap included) fit `axisWidth` pixels
/// over `span` years without overlapping. A desired increment that is not a positive number
/// gives the whole span.
double labelStep(double desired, double span, double axisWidth, double labelWidth);

/// The value table as text, for the clipboard: a caption row ("Year" and the time columns'
/// captions), then one row per year with values in two decimals, empty where undefined.
TextRows valueTableTexts(const Chart& chart);

} // namespace costchart
} // namespace vantrel
