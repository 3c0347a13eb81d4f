// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/costchart.h"

#include "costs/costbenefitdetail.h"
#include "costs/costcalculation.h"
#include "costs/yearlyseries.h"
#include "model/filetext.h"
#include "project/project.h"

#include <algorithm>
#include <cmath>

namespace vantrel::costchart {

// The list is built once, on first use. Its index equals the CalculateMode value, so the
// selector's position and the mode stay in step only while both keep the same order.
const std::vector<std::string>& modeTexts()
{
    static const std::vector<std::string> texts{"Costs per year",    "PV Costs",
                                                "Benefits per year", "PV Benefits",
                                                "Benefits - Costs",  "PV Benefits - Costs"};
    return texts;
}

double plottedValue(const YearlyValues& values, CalculateMode mode)
{
    switch (mode) {
    case CalculateMode::Costs:
        return values.costs;
    case CalculateMode::NPVCosts:
        return values.pvCosts;
    case CalculateMode::Benefits:
        return values.benefits;
    case CalculateMode::NPVBenefits:
        return values.pvBenefits;
    case CalculateMode::BenefitsCosts:
        return values.net;
    case CalculateMode::NPVBenefitsCosts:
        return values.pvNet;
    }
    // Reached only for a mode value outside the enumerators; it plots 0.
    return 0.0;
}

std::string timeColumnCaption(const Project& project, int timeColumn)
{
    const ElementsList& list = project.elements();
    if (list.pathwayType() == PathwayType::TimeBased)
        return list.tippingTimeColumnCaptions(timeColumn);
    return project.scenarios().scenarioName(timeColumn);
}

Color timeColumnColor(const Project& project, int timeColumn)
{
    const ElementsList& list = project.elements();
    if (list.pathwayType() == PathwayType::TimeBased)
        return list.tippingTimeColumnColors(timeColumn);
    return project.scenarios().scenarioColor(timeColumn);
}

namespace {

bool presentValueMode(CalculateMode mode)
{
    return mode == CalculateMode::NPVCosts || mode == CalculateMode::NPVBenefits ||
           mode == CalculateMode::NPVBenefitsCosts;
}

} // namespace

// The years are filled even without an element, so the value table still has one row per year of
// the timeframe. Lines and value columns are then added in step, one of each per time column k.
Chart costChart(const Project& project, const Element* element, CalculateMode mode)
{
    Chart chart;
    const std::int32_t begin = project.beginYear();
    const std::int32_t end = project.endYear();
    for (std::int32_t t = begin; t <= end; ++t)
        chart.years.push_back(t);
    if (!element)
        return chart;
    chart.title = element->caption();
    const int columns = calculatedTippingTimeValuesCount(project);
    for (int k = 0; k < columns; ++k) {
        Line line;
        line.caption = timeColumnCaption(project, k);
        line.color = timeColumnColor(project, k);
        // Every column starts with one empty entry per year; only finite values from the series
        // fill it.
        std::vector<std::optional<double>> values(chart.years.size());
        for (const YearlyValues& y : yearlySeries(project, *element, k)) {
            const double v = plottedValue(y, mode);
            // A value that overflowed or is not defined is neither drawn nor shown.
            if (!std::isfinite(v))
                continue;
            // The series starts at the begin year and never runs past the end year, so the index
            // stays in range. With begin year 2020, the year 2023 goes to index 3.
            values[static_cast<std::size_t>(y.year - begin)] = v;
            line.points.emplace_back(y.year, v);
            // A marker repeats the point at each year that the element reports as a calculated
            // tipping time under column k.
            if (element->isCalculatedTippingTimeValue(project.scenarios(), y.year, k))
                line.markers.emplace_back(y.year, v);
        }
        // Under a rejected rate, every present value after the begin year is NaN and is skipped
        // above. Such a line has only its begin-year point, and the note explains this.
        if (presentValueMode(mode) && !line.points.empty()) {
            const double rate = project.scenarios().scenarioDiscountRate(k);
            if (discountRateProblem(rate))
                chart.notes.push_back("\"" + line.caption +
                                      "\" is drawn for the begin year only: its discount rate of " +
                                      shortestDoubleText(rate) +
                                      " % leaves present values undefined after it.");
        }
        chart.lines.push_back(std::move(line));
        chart.values.push_back(std::move(values));
    }
    return chart;
}

// With desired 5, span 100, axisWidth 600 and labelWidth 60, fitting is 10. The multiple is then
// ceil(100 / (5 * 9)) = 3, which gives a step of 15.
double labelStep(double desired, double span, double axisWidth, double labelWidth)
{
    // The negated comparison also catches a NaN span.
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    if (!(desired > 0.0) || !std::isfinite(desired))
        return span;
    // Labels that fit side by side; one at each end of a span at the least.
    const double fitting =
        labelWidth > 0.0 && axisWidth > 0.0 ? std::floor(axisWidth / labelWidth) : 2.0;
    // When not even two labels fit, the step is at least the whole span, so at most the first
    // label is drawn.
    if (fitting < 2.0)
        return std::max(desired, span);
    const double multiple = std::max(1.0, std::ceil(span / (desired * (fitting - 1.0))));
    const double step = desired * multiple;
    // A product that overflows falls back to the whole span.
    return std::isfinite(step) && step > 0.0 ? step : span;
}

std::optional<std::pair<double, double>> valueRange(const Chart& chart)
{
    std::optional<std::pair<double, double>> range;
    for (const Line& line : chart.lines)
        for (const Point& p : line.points) {
            // The first point seeds both ends of the range. Non-finite values never became points,
            // so the range is finite.
            if (!range)
                range = {p.second, p.second};
            range->first = std::min(range->first, p.second);
            range->second = std::max(range->second, p.second);
        }
    return range;
}

TextRows valueTableTexts(const Chart& chart)
{
    TextRows rows;
    std::vector<std::string> captions{"Year"};
    for (const Line& line : chart.lines)
        captions.push_back(line.caption);
    rows.push_back(std::move(captions));
    for (std::size_t i = 0; i < chart.years.size(); ++i) {
        std::vector<std::string> row{std::to_string(chart.years[i])};
        for (const auto& column : chart.values)
            row.push_back(column[i] ? costbenefitdetail::cellText(*column[i]) : std::string());
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vantrel::costchart
