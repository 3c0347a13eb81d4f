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

std::string yearText(double year)
{
    return std::to_string(static_cast<long long>(std::llround(year)));
}

/// A value with as many decimals as the step between ticks needs; very large or very small
/// ones in exponent form, so a label never runs to hundreds of digits.
std::string valueText(double value, double step, char separator)
{
    // Adding steps up drifts: a tick at zero is zero, never "-0.0".
    if (std::abs(value) < std::abs(step) * 1e-9)
        value = 0;
    char buffer[64];
    if (std::abs(value) >= 1e15 || step >= 1e15 || step < 1e-12)
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.*f",
                      step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), value);
    std::string text(buffer);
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

/// A pixel position, kept where integers hold it whatever the value.
int pixel(double position)
{
    if (!(position > -1e6))
        return -1000000;
    if (!(position < 1e6))
        return 1000000;
    return static_cast<int>(std::lround(position));
}

/// The largest finite magnitude a chart scales: beyond it spans and steps stop being numbers.
constexpr double ValueLimit = 1e300;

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
            // A value no axis can hold (an overflow of interpolation) is left out of the curve.
            if (const std::optional<double> value = table.cellValue(s, year);
                value && std::isfinite(*value))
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
        if (!std::isfinite(e->tippingPointValue()))
            continue;
        const int index = static_cast<int>(chart.conditions.size());
        chart.conditions.push_back({e->id(), e->caption(), e->myColor(), e->tippingPointValue()});
        for (int s = 0; s < table.scenarioCount(); ++s) {
            // A series that ends short of the condition never reaches it: no crossing, though
            // the table shows the end year. Nor is there one in years the curve does not
            // cover (before a series' first value the lookup counts from nought).
            const std::vector<SeriesPoint>& points =
                chart.curves[static_cast<std::size_t>(s)].points;
            if (points.empty() || !table.reachesValue(e->tippingPointValue(), s))
                continue;
            const std::int32_t year = table.tippingYear(e->tippingPointValue(), s);
            if (year >= points.front().year && year <= points.back().year)
                chart.crossings.push_back({index, s, year});
        }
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
    return left + pixel((year - minYear) / (maxYear - minYear) * (right - left));
}

int Layout::y(double value) const
{
    // Halves first: the span of the largest values is no number.
    const double share = (value / 2 - minValue / 2) / (maxValue / 2 - minValue / 2);
    return bottom - pixel(share * (bottom - top));
}

int Layout::rowY(int row, int rowCount) const
{
    const double rowHeight = static_cast<double>(bottom - top) / std::max(1, rowCount);
    return top + pixel((row + 0.5) * rowHeight);
}

namespace {

/// The widest of `texts` on the surface. Past a few hundred, only the longest by bytes are
/// measured: a long list costs no more than a short one.
int widest(Surface& s, const std::vector<std::string>& texts)
{
    constexpr std::size_t Measured = 200;
    std::vector<const std::string*> longest;
    for (const std::string& t : texts)
        longest.push_back(&t);
    if (longest.size() > Measured) {
        std::nth_element(
            longest.begin(), longest.begin() + Measured, longest.end(),
            [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
        longest.resize(Measured);
    }
    int width = 0;
    for (const std::string* t : longest)
        width = std::max(width, s.textExtent(*t).width);
    return width;
}

/// The ticks of an axis from `first` in `step`s up to `last`: how many steps, at most MaxTicks.
int tickCount(double first, double last, double step)
{
    const double steps = std::floor((last - first) / step + 1e-9);
    return steps >= 0 && steps <= MaxTicks ? static_cast<int>(steps) : 0;
}

} // namespace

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
        const double first = lo->year;
        const double last = hi->year;
        // A little room, so the first and last marks do not sit on the frame.
        const double room = std::max(1.0, std::ceil((last - first) * 0.03));
        minYear = first - room;
        maxYear = last + room;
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
    lo = std::clamp(lo, -ValueLimit, ValueLimit);
    hi = std::clamp(hi, -ValueLimit, ValueLimit);
    if (!(hi > lo)) {
        const double room = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= room;
        hi += room;
    }

    const int top = Margin + th + 4 + legendHeight(chart, s, width, th, false, 0) + 4;
    const int bottom = height - Margin - th - 4 - th - TickLength - 2;
    int left = Margin;
    if (chart.conditionBased) {
        // A step of at least a millionth of a millionth of the values, so that adding it moves.
        l.valueStep = std::max(niceStep(hi - lo, std::max(2, (bottom - top) / (3 * th))),
                               (std::abs(lo) + std::abs(hi)) * 1e-12);
        l.minValue = std::floor(lo / l.valueStep) * l.valueStep;
        l.maxValue = std::ceil(hi / l.valueStep) * l.valueStep;
        if (!(l.maxValue > l.minValue) || !std::isfinite(l.maxValue - l.minValue)) {
            l.minValue = lo;
            l.maxValue = hi;
        }
        l.valueTicks = tickCount(l.minValue, l.maxValue, l.valueStep);
        int labels = 0;
        for (int i = 0; i <= l.valueTicks; ++i)
            labels = std::max(labels, s.textExtent(valueText(l.minValue + i * l.valueStep,
                                                             l.valueStep, chart.decimalSeparator))
                                          .width);
        left += labels + TickLength + 4;
    } else {
        left += std::min(widest(s, chart.rows), width / 3) + TickLength + 4;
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
    l.yearTicks = tickCount(std::ceil(minYear / l.yearStep) * l.yearStep, maxYear, l.yearStep);

    if (chart.conditionBased) {
        for (std::size_t i = 0; i < chart.crossings.size(); ++i) {
            const Crossing& x = chart.crossings[i];
            l.markers.push_back(
                {Marker::Kind::Crossing, static_cast<int>(i), 0, l.x(x.year),
                 l.y(chart.conditions[static_cast<std::size_t>(x.condition)].value)});
        }
        for (std::size_t i = 0; i < chart.conditions.size(); ++i)
            l.markers.push_back({Marker::Kind::Level, static_cast<int>(i), 0, l.left + 6,
                                 l.y(chart.conditions[i].value)});
        for (std::size_t c = 0; c < chart.curves.size(); ++c) {
            const std::vector<SeriesPoint>& points = chart.curves[c].points;
            for (std::size_t p = 0; p < points.size(); ++p)
                if (points[p].defined)
                    l.markers.push_back({Marker::Kind::Entered, static_cast<int>(c),
                                         static_cast<int>(p), l.x(points[p].year),
                                         l.y(points[p].value)});
        }
    } else {
        const int rows = static_cast<int>(chart.rows.size());
        for (std::size_t i = 0; i < chart.marks.size(); ++i)
            l.markers.push_back({Marker::Kind::TimeMark, static_cast<int>(i), 0,
                                 l.x(chart.marks[i].year), l.rowY(chart.marks[i].row, rows)});
    }
    return l;
}

Layout draw(const Chart& chart, Surface& s, int width, int height)
{
    Layout l = layout(chart, s, width, height);
    draw(chart, l, s);
    return l;
}

void draw(const Chart& chart, const Layout& l, Surface& s)
{
    const int width = l.width;
    const int height = l.height;
    s.setBrushColor(colors::White);
    s.fillRect(0, 0, width, height);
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
    for (int i = 0; i <= l.yearTicks; ++i) {
        const double year = firstYear + i * l.yearStep;
        const int x = l.x(year);
        s.setPenColor(GridColor);
        line(s, x, l.top, x, l.bottom);
        s.setPenColor(AxisColor);
        line(s, x, l.bottom, x, l.bottom + TickLength);
        const std::string text = yearText(year);
        s.setFontColor(TextColor);
        s.textOut(x - s.textExtent(text).width / 2, l.bottom + TickLength + 2, text);
    }

    if (chart.conditionBased) {
        // Value grid and labels.
        for (int i = 0; i <= l.valueTicks; ++i) {
            const double v = l.minValue + i * l.valueStep;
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
        // written (pointing at a level's start names it).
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
        for (const Marker& m : l.markers)
            if (m.kind == Marker::Kind::Crossing)
                fillCircle(s, m.x, m.y, MarkerRadius,
                           shown(chart
                                     .curves[static_cast<std::size_t>(
                                         chart.crossings[static_cast<std::size_t>(m.index)].curve)]
                                     .color),
                           colors::White, 2);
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
        for (const Marker& m : l.markers)
            fillCircle(s, m.x, m.y, MarkerRadius,
                       shown(chart
                                 .curves[static_cast<std::size_t>(
                                     chart.marks[static_cast<std::size_t>(m.index)].column)]
                                 .color),
                       colors::White, 2);
    }

    // The axes.
    s.setPenColor(AxisColor);
    s.setPenWidth(1);
    line(s, l.left, l.top, l.left, l.bottom);
    line(s, l.left, l.bottom, l.right, l.bottom);
}

std::string markerText(const Chart& chart, const Marker& m)
{
    const char sep = chart.decimalSeparator;
    const auto at = [](const auto& list, int i) -> const auto&
    {
        return list[static_cast<std::size_t>(i)];
    };
    switch (m.kind) {
    case Marker::Kind::Crossing: {
        const Crossing& x = at(chart.crossings, m.index);
        const Condition& c = at(chart.conditions, x.condition);
        return c.caption + "\n" + at(chart.curves, x.curve).caption + ": " + yearText(x.year) +
               " (" + fullValue(c.value, sep) + ")";
    }
    case Marker::Kind::Level: {
        const Condition& c = at(chart.conditions, m.index);
        return c.caption + "\ntips at " + fullValue(c.value, sep);
    }
    case Marker::Kind::Entered: {
        const Curve& curve = at(chart.curves, m.index);
        const SeriesPoint& p = at(curve.points, m.point);
        return curve.caption + ": " + fullValue(p.value, sep) + " in " + yearText(p.year);
    }
    case Marker::Kind::TimeMark: {
        const TimeMark& t = at(chart.marks, m.index);
        return at(chart.rows, t.row) + "\n" + at(chart.curves, t.column).caption + ": " +
               yearText(t.year);
    }
    }
    return {};
}

std::optional<std::string> markerAt(const Chart& chart, const Layout& layout, int x, int y)
{
    const Marker* nearest = nullptr;
    long long best = static_cast<long long>(PointingRadius) * PointingRadius + 1;
    for (const Marker& m : layout.markers) {
        const long long dx = static_cast<long long>(m.x) - x;
        const long long dy = static_cast<long long>(m.y) - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &m;
        }
    }
    if (!nearest)
        return std::nullopt;
    return markerText(chart, *nearest);
}

} // namespace vantrel::scenariochart
