// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/filetext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class Project;
class Surface;

/// The scenarios as a picture: each scenario's series as a curve over the timeframe, each
/// action's tipping condition as a level, and a mark where a curve reaches a level, in the year
/// the action table gives. In a time-based project, each element's tipping years per
/// tipping-time column as marks on a time axis. Made from a const project as a value, drawn
/// onto any surface, so the screen and every export show the same picture.
namespace scenariochart {

/// Which tipping conditions are drawn.
enum class ConditionFilter { AllActions, SelectedPathway, None };

/// A year of a series that holds a value, entered (defined) or interpolated.
struct SeriesPoint {
    std::int32_t year = 0;
    double value = 0;
    bool defined = false;
};

struct Curve {
    std::string caption;
    Color color = colors::Black;
    std::vector<SeriesPoint> points;
};

/// An element's tipping condition.
struct Condition {
    std::int32_t elementId = 0;
    std::string caption;
    Color color = colors::Black;
    double value = 0;
};

/// Where curve `curve` reaches condition `condition`: in `year`, the year the action table
/// shows for them.
struct Crossing {
    int condition = 0;
    int curve = 0;
    std::int32_t year = 0;
};

/// A time-based project's tipping year of the element of row `row` in tipping-time column
/// `column`.
struct TimeMark {
    int row = 0;
    int column = 0;
    std::int32_t year = 0;
};

struct Chart {
    bool conditionBased = true;
    /// The condition axis's title: the map's axis title.
    std::string valueTitle;
    std::int32_t beginYear = 0;
    std::int32_t endYear = 0;
    char decimalSeparator = '.';
    std::vector<Curve> curves;
    std::vector<Condition> conditions;
    std::vector<Crossing> crossings;
    /// Time-based: the tipping-time columns (captions and colours in `curves`, no points), the
    /// elements as rows, and their tipping years.
    std::vector<std::string> rows;
    std::vector<TimeMark> marks;
};

/// The chart of a project. `selectedId` names the element whose pathway the SelectedPathway
/// filter shows (none when no element has it).
Chart scenarioChart(const Project& project, ConditionFilter filter, std::int32_t selectedId);

/// Everything the chart shows, one line per curve, condition, crossing and mark: what a screen
/// reader says and what tests compare.
std::vector<std::string> describe(const Chart& chart);

/// A mark drawn on the chart and where it lands: a ring, an entered value, the start of a
/// tipping condition's level, or a time-based project's tipping year. What pointing at it says
/// is made only when asked (markerText), so a large chart lays out quickly.
struct Marker {
    enum class Kind { Crossing, Entered, Level, TimeMark };
    Kind kind = Kind::Crossing;
    /// The crossing, condition or time mark; for an entered value, the curve.
    int index = 0;
    /// For an entered value, the point of the curve.
    int point = 0;
    int x = 0;
    int y = 0;
};

/// Where the chart lands on a canvas: the plot area and its scales, and every mark.
struct Layout {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    double minYear = 0;
    double maxYear = 1;
    double yearStep = 1;
    double minValue = 0;
    double maxValue = 1;
    double valueStep = 1;
    /// How many steps the axes have, each at most MaxTicks.
    int yearTicks = 0;
    int valueTicks = 0;
    int textHeight = 0;
    std::vector<Marker> markers;

    int x(double year) const;
    int y(double value) const;
    /// Time-based: the middle of row `row`.
    int rowY(int row, int rowCount) const;
};

/// The layout of `chart` on a canvas of `width` x `height` pixels, texts measured on `surface`.
Layout layout(const Chart& chart, Surface& surface, int width, int height);

/// Draws the chart on a white canvas of `width` x `height` pixels; returns where it landed.
Layout draw(const Chart& chart, Surface& surface, int width, int height);
/// Draws the chart as `layout` (made for this chart and surface) places it.
void draw(const Chart& chart, const Layout& layout, Surface& surface);

/// What pointing at a mark says.
std::string markerText(const Chart& chart, const Marker& marker);
/// The text of the mark nearest to (x, y), when one lies within a few pixels.
std::optional<std::string> markerAt(const Chart& chart, const Layout& layout, int x, int y);

/// The most steps an axis is divided into, whatever its values.
inline constexpr int MaxTicks = 1000;

/// A step of 1, 2 or 5 times a power of ten that divides `span` into at most `parts` parts.
double niceStep(double span, int parts);

} // namespace scenariochart
} // namespace vantrel
