// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenariochart.h"

#include "map/pathwaygraphics.h"
#include "map/surface.h"
#include "model/element.h"
#include "model/elementslist.h"
#include "project/project.h"
#include "scenarios/scenariotable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace vantrel::scenariochart {

namespace {

constexpr int Margin = 10;
constexpr int TickLength = 4;
constexpr int TickFontSize = 9;
constexpr int TitleFontSize = 10;
constexpr int MarkerRadius = 4;
constexpr int DefinedPointRadius = 2;
/// How near the pointer must come to a mark for its text.
constexpr int PointingRadius = 6;
constexpr Color GridColor = rgb(225, 225, 225);
constexpr Color AxisColor = rgb(96, 96, 96);
constexpr Color TextColor = colors::Black;

/// A colour as drawn: "none" (a scenario never given one) in black.
Color shown(Color color)
{
    return color == colors::None ? colors::Black : color;
}

std::string yearText(std::int32_t year)
{
    return std::to_string(year);
}

/// A value with as many decimals as the step between ticks needs.
std::string valueText(double value, double step, char separator)
{
    const int decimals =
        step >= 1 ? 0 : std::min(12, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value == 0 ? 0.0 : value);
    std::string text(buffer);
    if (text == "-0")
        text = "0";
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

/// A number as the tooltip shows it: up to 15 significant digits.
std::string fullValue(double value, char separator)
{
    std::string text = floatToFileText(value);
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

/// The elements of the chain that ends in `selected`: the selected element and every element
/// before it, as the map highlights them.
std::vector<const Element*> pathwayOf(const ElementsList& list, std::int32_t selected)
{
    std::vector<const Element*> chain;
    const Element* e = list.findElement(selected);
    for (std::size_t guard = 0; e && guard <= static_cast<std::size_t>(list.count()); ++guard) {
        chain.push_back(e);
        e = e->predecessorElement();
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

/// `text`, cut with "…" to at most `width` pixels. The cut is searched by halves, so a caption
/// of any length costs a few measurements.
std::string fitted(Surface& surface, const std::string& text, int width)
{
    if (surface.textExtent(text).width <= width)
        return text;
    static const std::string Ellipsis = "\xE2\x80\xA6";
    // Where whole characters end, up to as many as could ever fit (a glyph is a pixel or wider).
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= text.size() && ends.size() <= static_cast<std::size_t>(width); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    std::size_t fits = 0;
    std::size_t lo = 0;
    std::size_t hi = ends.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (surface.textExtent(text.substr(0, ends[mid - 1]) + Ellipsis).width <= width) {
            fits = mid;
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return fits == 0 ? Ellipsis : text.substr(0, ends[fits - 1]) + Ellipsis;
}

void fillCircle(Surface& s, int x, int y, int r, Color pen, Color brush, int penWidth)
{
    s.setPenColor(pen);
    s.setPenWidth(penWidth);
    s.setBrushColor(brush);
    s.ellipse(x - r, y - r, x + r + 1, y + r + 1);
}

void line(Surface& s, int x1, int y1, int x2, int y2)
{
    s.moveTo(x1, y1);
    s.lineTo(x2, y2);
}

/// The legend: a short line and the caption of each curve, in rows from the left.
int legendHeight(const Chart& chart, Surface& s, int width, int textHeight, bool paint, int top)
{
    if (chart.curves.empty())
        return 0;
    int x = Margin;
    int y = top;
    const int rowHeight = textHeight + 2;
    for (const Curve& c : chart.curves) {
        const std::string caption = fitted(s, c.caption, std::max(40, width / 2));
        const int entry = 24 + s.textExtent(caption).width + 14;
        if (x > Margin && x + entry > width - Margin) {
            x = Margin;
            y += rowHeight;
        }
        if (paint) {
            s.setPenColor(shown(c.color));
            s.setPenWidth(3);
            line(s, x, y + textHeight / 2, x + 18, y + textHeight / 2);
            s.setFontColor(TextColor);
            s.textOut(x + 24, y, caption);
        }
        x += entry;
    }
    return y + rowHeight - top;
}

} // namespace

double niceStep(double span, int parts)
{
    if (!(span > 0) || !std::isfinite(span) || parts < 1)
        return 1;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

Chart scenarioChart(const Project& project, ConditionFilter filter, std::int32_t selectedId)
{
    Chart chart;
    const ElementsList& list = project.elements();
    const ScenarioTable& table = project.scenarios();
    chart.conditionBased = list.pathwayType() == PathwayType::ConditionBased;
    chart.valueTitle = project.graphics().xAxisTitle();
    chart.decimalSeparator = project.graphics().decimalSeparator();
    chart.beginYear = project.beginYear();
    chart.endYear = project.endYear();

    if (!chart.conditionBased) {
        for (int c = 0; c < list.tippingTimeValuesCount(); ++c)
            chart.curves.push_back(
                {list.tippingTimeColumnCaptions(c), list.tippingTimeColumnColors(c), {}});
        for (int i = 0; i < list.count(); ++i) {
            const Element& e = list.elements(i);
            chart.rows.push_back(e.caption());
            for (int c = 0; c < list.tippingTimeValuesCount(); ++c)
                chart.marks.push_back({i, c, e.tippingTimeValue(c)});
        }
        return chart;
    }

    for (int s = 0; s < table.scenarioCount(); ++s) {
        Curve curve{table.scenarioName(s), table.scenarioColor(s), {}};
        for (std::int32_t year = chart.beginYear; year <= chart.endYear; ++year)
            if (const std::optional<double> value = table.cellValue(s, year))
                curve.points.push_back({year, *value, table.definedValue(s, year)});
        chart.curves.push_back(std::move(curve));
    }

    std::vector<const Element*> shownElements;
    switch (filter) {
    case ConditionFilter::AllActions:
        for (int i = 0; i < list.count(); ++i)
            if (list.elements(i).isPrimaryElement())
                shownElements.push_back(&list.elements(i));
        break;
    case ConditionFilter::SelectedPathway:
        shownElements = pathwayOf(list, selectedId);
        break;
    case ConditionFilter::None:
        break;
    }
    for (const Element* e : shownElements) {
        const int index = static_cast<int>(chart.conditions.size());
        chart.conditions.push_back({e->id(), e->caption(), e->myColor(), e->tippingPointValue()});
        for (int s = 0; s < table.scenarioCount(); ++s)
            // A series that ends short of the condition never reaches it: no crossing, though
            // the table shows the end year.
            if (!chart.curves[static_cast<std::size_t>(s)].points.empty() &&
                table.reachesValue(e->tippingPointValue(), s))
                chart.crossings.push_back({index, s, table.tippingYear(e->tippingPointValue(), s)});
    }
    return chart;
}

std::vector<std::string> describe(const Chart& chart)
{
    std::vector<std::string> lines;
    const char sep = chart.decimalSeparator;
    if (!chart.conditionBased) {
        for (const TimeMark& m : chart.marks)
            lines.push_back(chart.rows[static_cast<std::size_t>(m.row)] + " tips in " +
                            yearText(m.year) + " (" +
                            chart.curves[static_cast<std::size_t>(m.column)].caption + ")");
        return lines;
    }
    for (const Curve& c : chart.curves) {
        std::string text = "Scenario " + c.caption + ":";
        for (const SeriesPoint& p : c.points)
            text += " " + yearText(p.year) + (p.defined ? "=" : "~") + fullValue(p.value, sep);
        lines.push_back(std::move(text));
    }
    for (const Condition& c : chart.conditions)
        lines.push_back(c.caption + " tips at " + fullValue(c.value, sep) + " " + chart.valueTitle);
    for (const Crossing& x : chart.crossings)
        lines.push_back(chart.conditions[static_cast<std::size_t>(x.condition)].caption +
                        " tips in " + yearText(x.year) + " under " +
                        chart.curves[static_cast<std::size_t>(x.curve)].caption);
    return lines;
}

int Layout::x(double year) const
{
    const double span = maxYear - minYear;
    return left + static_cast<int>(std::lround((year - minYear) / span * (right - left)));
}

int Layout::y(double value) const
{
    const double span = maxValue - minValue;
    return bottom - static_cast<int>(std::lround((value - minValue) / span * (bottom - top)));
}

int Layout::rowY(int row, int rowCount) const
{
    const double rowHeight = static_cast<double>(bottom - top) / std::max(1, rowCount);
    return top + static_cast<int>(std::lround((row + 0.5) * rowHeight));
}

Layout layout(const Chart& chart, Surface& s, int width, int height)
{
    Layout l;
    l.width = width;
    l.height = height;
    s.setFontSize(TickFontSize);
    l.textHeight = std::max(1, s.textExtent("0123456789Ag").height);
    const int th = l.textHeight;

    // Years: the timeframe, or in a time-based project the span of the tipping years.
    double minYear = chart.beginYear;
    double maxYear = chart.endYear;
    if (!chart.conditionBased && !chart.marks.empty()) {
        const auto [lo, hi] = std::minmax_element(
            chart.marks.begin(), chart.marks.end(),
            [](const TimeMark& a, const TimeMark& b) { return a.year < b.year; });
        // A little room, so the first and last marks do not sit on the frame.
        const double room = std::max(1.0, std::ceil((hi->year - lo->year) * 0.03));
        minYear = lo->year - room;
        maxYear = hi->year + room;
    }
    if (!(maxYear > minYear))
        maxYear = minYear + 1;

    // Values: every point and every level drawn, with a little room.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const Curve& c : chart.curves)
        for (const SeriesPoint& p : c.points) {
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
    for (const Condition& c : chart.conditions) {
        lo = std::min(lo, c.value);
        hi = std::max(hi, c.value);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (!(hi > lo)) {
        const double room = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= room;
        hi += room;
    }

    const int top = Margin + th + 4 + legendHeight(chart, s, width, th, false, 0) + 4;
    const int bottom = height - Margin - th - 4 - th - TickLength - 2;
    int left = Margin;
    if (chart.conditionBased) {
        l.valueStep = niceStep(hi - lo, std::max(2, (bottom - top) / (3 * th)));
        l.minValue = std::floor(lo / l.valueStep) * l.valueStep;
        l.maxValue = std::ceil(hi / l.valueStep) * l.valueStep;
        if (!(l.maxValue > l.minValue))
            l.maxValue = l.minValue + l.valueStep;
        int widest = 0;
        for (double v = l.minValue; v <= l.maxValue + l.valueStep / 2; v += l.valueStep)
            widest = std::max(
                widest, s.textExtent(valueText(v, l.valueStep, chart.decimalSeparator)).width);
        left += widest + TickLength + 4;
    } else {
        int widest = 0;
        for (const std::string& row : chart.rows)
            widest = std::max(widest, s.textExtent(row).width);
        left += std::min(widest, width / 3) + TickLength + 4;
    }
    l.left = left;
    l.top = top;
    l.right = std::max(left + 1, width - Margin - 16);
    l.bottom = std::max(top + 1, bottom);
    l.minYear = minYear;
    l.maxYear = maxYear;
    const int yearLabel = s.textExtent("00000").width + 12;
    l.yearStep =
        std::max(1.0, niceStep(maxYear - minYear, std::max(1, (l.right - l.left) / yearLabel)));

    const char sep = chart.decimalSeparator;
    if (chart.conditionBased) {
        for (const Crossing& x : chart.crossings) {
            const Condition& c = chart.conditions[static_cast<std::size_t>(x.condition)];
            const Curve& curve = chart.curves[static_cast<std::size_t>(x.curve)];
            l.markers.push_back({l.x(x.year), l.y(c.value),
                                 c.caption + "\n" + curve.caption + ": " + yearText(x.year) + " (" +
                                     fullValue(c.value, sep) + ")"});
        }
        for (const Curve& curve : chart.curves)
            for (const SeriesPoint& p : curve.points)
                if (p.defined)
                    l.markers.push_back({l.x(p.year), l.y(p.value),
                                         curve.caption + ": " + fullValue(p.value, sep) + " in " +
                                             yearText(p.year)});
    } else {
        const int rows = static_cast<int>(chart.rows.size());
        for (const TimeMark& m : chart.marks)
            l.markers.push_back({l.x(m.year), l.rowY(m.row, rows),
                                 chart.rows[static_cast<std::size_t>(m.row)] + "\n" +
                                     chart.curves[static_cast<std::size_t>(m.column)].caption +
                                     ": " + yearText(m.year)});
    }
    return l;
}

Layout draw(const Chart& chart, Surface& s, int width, int height)
{
    s.setBrushColor(colors::White);
    s.fillRect(0, 0, width, height);
    const Layout l = layout(chart, s, width, height);
    const int th = l.textHeight;

    // The axis titles and the legend.
    s.setFontSize(TitleFontSize);
    s.setFontColor(TextColor);
    s.textOut(Margin, Margin,
              fitted(s, chart.conditionBased ? chart.valueTitle : "Action or pathway",
                     width - 2 * Margin));
    const std::string yearTitle = "Year";
    s.textOut((l.left + l.right - s.textExtent(yearTitle).width) / 2, height - Margin - th,
              yearTitle);
    s.setFontSize(TickFontSize);
    legendHeight(chart, s, width, th, true, Margin + th + 4);

    // Year grid and labels.
    s.setPenWidth(1);
    const double firstYear = std::ceil(l.minYear / l.yearStep) * l.yearStep;
    for (double year = firstYear; year <= l.maxYear + 1e-9; year += l.yearStep) {
        const int x = l.x(year);
        s.setPenColor(GridColor);
        line(s, x, l.top, x, l.bottom);
        s.setPenColor(AxisColor);
        line(s, x, l.bottom, x, l.bottom + TickLength);
        const std::string text = yearText(static_cast<std::int32_t>(std::lround(year)));
        s.setFontColor(TextColor);
        s.textOut(x - s.textExtent(text).width / 2, l.bottom + TickLength + 2, text);
    }

    if (chart.conditionBased) {
        // Value grid and labels.
        for (double v = l.minValue; v <= l.maxValue + l.valueStep / 2; v += l.valueStep) {
            const int y = l.y(v);
            s.setPenColor(GridColor);
            line(s, l.left, y, l.right, y);
            s.setPenColor(AxisColor);
            line(s, l.left - TickLength, y, l.left, y);
            const std::string text = valueText(v, l.valueStep, chart.decimalSeparator);
            s.textOut(l.left - TickLength - 2 - s.textExtent(text).width, y - th / 2, text);
        }
        // The tipping conditions: thin levels in the element's colour, captions above them at
        // the left; captions that would overlap move up, those with no room left are not
        // written (the tooltips name them all).
        std::vector<std::pair<int, std::size_t>> byHeight;
        for (std::size_t i = 0; i < chart.conditions.size(); ++i) {
            const Condition& c = chart.conditions[i];
            const int y = l.y(c.value);
            s.setPenColor(c.color);
            s.setPenWidth(1);
            line(s, l.left, y, l.right, y);
            byHeight.emplace_back(y, i);
        }
        std::stable_sort(byHeight.begin(), byHeight.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        int ceiling = l.bottom;
        for (const auto& [y, i] : byHeight) {
            const int labelTop = std::min(y - th - 1, ceiling - th);
            if (labelTop < l.top)
                break;
            const Condition& c = chart.conditions[i];
            s.setFontColor(c.color);
            s.textOut(l.left + 4, labelTop, fitted(s, c.caption, (l.right - l.left) / 2));
            ceiling = labelTop;
        }
        // The curves, their entered values as dots.
        for (const Curve& curve : chart.curves) {
            s.setPenColor(shown(curve.color));
            s.setPenWidth(2);
            for (std::size_t i = 0; i < curve.points.size(); ++i) {
                const SeriesPoint& p = curve.points[i];
                if (i == 0 || curve.points[i - 1].year != p.year - 1)
                    s.moveTo(l.x(p.year), l.y(p.value));
                else
                    s.lineTo(l.x(p.year), l.y(p.value));
            }
            for (const SeriesPoint& p : curve.points)
                if (p.defined)
                    fillCircle(s, l.x(p.year), l.y(p.value), DefinedPointRadius, shown(curve.color),
                               shown(curve.color), 1);
        }
        // Where each curve reaches each condition: a ring in the scenario's colour.
        for (const Crossing& x : chart.crossings) {
            const Condition& c = chart.conditions[static_cast<std::size_t>(x.condition)];
            fillCircle(s, l.x(x.year), l.y(c.value), MarkerRadius,
                       shown(chart.curves[static_cast<std::size_t>(x.curve)].color), colors::White,
                       2);
        }
    } else {
        // One row per element, its captions as far as rows leave room for them.
        const int rows = static_cast<int>(chart.rows.size());
        const double rowHeight = static_cast<double>(l.bottom - l.top) / std::max(1, rows);
        const int every = std::max(1, static_cast<int>(std::ceil(th / std::max(rowHeight, 1e-9))));
        s.setFontColor(TextColor);
        for (int r = 0; r < rows; r += every) {
            const int y = l.rowY(r, rows);
            s.setPenColor(GridColor);
            s.setPenWidth(1);
            line(s, l.left, y, l.right, y);
            s.textOut(Margin, y - th / 2,
                      fitted(s, chart.rows[static_cast<std::size_t>(r)],
                             l.left - Margin - TickLength - 4));
        }
        for (const TimeMark& m : chart.marks)
            fillCircle(s, l.x(m.year), l.rowY(m.row, rows), MarkerRadius,
                       shown(chart.curves[static_cast<std::size_t>(m.column)].color), colors::White,
                       2);
    }

    // The axes.
    s.setPenColor(AxisColor);
    s.setPenWidth(1);
    line(s, l.left, l.top, l.left, l.bottom);
    line(s, l.left, l.bottom, l.right, l.bottom);
    return l;
}

std::optional<std::string> markerAt(const Layout& layout, int x, int y)
{
    const Marker* nearest = nullptr;
    long best = static_cast<long>(PointingRadius) * PointingRadius + 1;
    for (const Marker& m : layout.markers) {
        const long dx = m.x - x;
        const long dy = m.y - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &m;
        }
    }
    if (!nearest)
        return std::nullopt;
    return nearest->text;
}

} // namespace vantrel::scenariochart
