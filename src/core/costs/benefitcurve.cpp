// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/benefitcurve.h"

#include "map/pathwaygraphics.h"
#include "model/filetext.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>

namespace vantrel {

// Starts with one benefit per step plus one, each at the benefit minimum: 5 entries of 0 with the
// default 4 steps. The map is held by address and must stay alive while the curve uses it.
BenefitCurve::BenefitCurve(const PathwayGraphics& map) : m_map(&map)
{
    m_benefits.assign(static_cast<std::size_t>(m_nrOfSteps) + 1, m_benefitsMin);
}

double BenefitCurve::conditionMinValue() const
{
    return m_map->minTippingPointValue();
}
double BenefitCurve::conditionMaxValue() const
{
    return m_map->maxTippingPointValue();
}

// Spacing is linear over the map's current range. With range 10..30 and 4 steps, step 1 lies at 10
// + 1/4·20 = 15. There is no index check here, so callers keep i within 0..m_nrOfSteps.
double BenefitCurve::spacedCondition(int i) const
{
    const double lo = conditionMinValue();
    const double hi = conditionMaxValue();
    return lo + static_cast<double>(i) / m_nrOfSteps * (hi - lo);
}

// An index outside 0..m_nrOfSteps gives 0 instead of failing.
double BenefitCurve::stepCondition(int i) const
{
    if (i < 0 || i > m_nrOfSteps)
        return 0.0;
    return spacedCondition(i);
}

double BenefitCurve::stepBenefit(int i) const
{
    if (i < 0 || i > m_nrOfSteps)
        return 0.0;
    return m_benefits[static_cast<std::size_t>(i)];
}

// An out-of-range index changes nothing and leaves the dirty flag as it was.
void BenefitCurve::setStepBenefit(int i, double benefit)
{
    if (i < 0 || i > m_nrOfSteps)
        return;
    m_benefits[static_cast<std::size_t>(i)] = benefit;
    m_isDirty = true;
}

// An unchanged count returns before anything is marked dirty. Other counts are clamped, so 25
// becomes 20 and 1 becomes 2.
void BenefitCurve::setNrOfSteps(int steps)
{
    if (steps == m_nrOfSteps)
        return;
    const int old = m_nrOfSteps;
    m_nrOfSteps = std::clamp(steps, MinSteps, MaxSteps);
    updateStepRows(old);
}

// Growing copies each new step from the one before it: going from 4 to 6 steps gives steps 5 and 6
// the benefit of step 4. Shrinking drops the tail.
void BenefitCurve::updateStepRows(int oldSteps)
{
    m_benefits.resize(static_cast<std::size_t>(m_nrOfSteps) + 1);
    for (int i = oldSteps + 1; i <= m_nrOfSteps; ++i)
        m_benefits[static_cast<std::size_t>(i)] = m_benefits[static_cast<std::size_t>(i - 1)];
    m_isDirty = true;
}

// `b` ends on the last step lying strictly below `condition`. For range 0..100 with 4 steps and
// benefits 0,10,20,30,40, condition 30 gives b = 1 and 10 + (30−25)·10/25 = 12. When the range has
// zero width, every step shares one condition, so `b` is -1 or the last step and the division is
// not reached.
double BenefitCurve::findBenefit(double condition) const
{
    // The steps are placed over the map's range as it is now, so a lookup never uses a range
    // the map has since left.
    int b = -1;
    for (int i = 0; i <= m_nrOfSteps; ++i)
        if (spacedCondition(i) < condition)
            b = i;
    if (b == -1)
        return m_benefits.front();
    if (b == m_nrOfSteps)
        return m_benefits.back();
    const auto k = static_cast<std::size_t>(b);
    const double lo = spacedCondition(b);
    const double hi = spacedCondition(b + 1);
    return m_benefits[k] + (condition - lo) * (m_benefits[k + 1] - m_benefits[k]) / (hi - lo);
}

// Only stores the chart's axis bounds. Lookups and step placement keep using the map's range, and
// the curve is not marked dirty.
void BenefitCurve::conditionSetMinMax(double minValue, double maxValue)
{
    m_conditionAxisMin = minValue;
    m_conditionAxisMax = maxValue;
}

void BenefitCurve::benefitsSetMinMax(double minValue, double maxValue)
{
    m_benefitsMin = minValue;
    m_benefitsMax = maxValue;
}

// The number of steps comes from the benefit count: 6 benefits make 5 steps. Rejected values leave
// the curve as it was, and unlike setNrOfSteps nothing is clamped.
void BenefitCurve::setValues(const Values& values)
{
    const int steps = static_cast<int>(values.benefits.size()) - 1;
    if (steps < MinSteps || steps > MaxSteps)
        return;
    m_nrOfSteps = steps;
    m_benefits = values.benefits;
    m_benefitsMin = values.benefitsMin;
    m_benefitsMax = values.benefitsMax;
    m_isDirty = true;
}

// Keeps the current number of steps.
void BenefitCurve::fillData()
{
    m_benefits.assign(static_cast<std::size_t>(m_nrOfSteps) + 1, m_benefitsMin);
    m_isDirty = true;
}

// The condition bounds written are the map's range, not the chart-axis bounds. Reading them back
// sets the axis bounds.
void BenefitCurve::writeToXml(XmlWriter& xml) const
{
    xml.startElement("benefits");
    xml.textElement("conditionminvalue", floatToFileText(conditionMinValue()));
    xml.textElement("conditionmaxvalue", floatToFileText(conditionMaxValue()));
    xml.textElement("benefitsminvalue", floatToFileText(m_benefitsMin));
    xml.textElement("benefitsmaxvalue", floatToFileText(m_benefitsMax));
    xml.textElement("steps", intToFileText(m_nrOfSteps));
    for (int i = 0; i <= m_nrOfSteps; ++i)
        xml.textElement("step" + std::to_string(i),
                        floatToFileText(m_benefits[static_cast<std::size_t>(i)]));
    xml.endElement();
}

// Without the section the curve stays as it was. Bounds are read first, then the step count, then
// fillData resets the benefits to the benefit minimum just read, and only then are the stored step
// benefits laid over it.
void BenefitCurve::readFromXml(const XmlDocument& xml, ReadLog* log)
{
    const pugi::xml_node section = xml.topLevel("benefits");
    if (!section)
        return;
    if (log)
        log->setSection("benefits");
    static constexpr std::array<std::string_view, 5> names{
        "conditionminvalue", "conditionmaxvalue", "benefitsminvalue", "benefitsmaxvalue", "steps"};
    // The nodes are indexed in the order of `names`: the two condition bounds, the two benefit
    // bounds, then the step count.
    const auto n = firstChildren(section, names);
    // A bound pair is taken only when both bounds are there and the maximum exceeds the minimum;
    // a pair left out is said, since the next save writes the bounds kept instead.
    const auto pair = [&](std::size_t a, const char* what, auto set, double keptLo, double keptHi) {
        if (!n[a] || !n[a + 1])
            return;
        const double lo = nodeFloat(n[a], 0.0, log);
        const double hi = nodeFloat(n[a + 1], 0.0, log);
        if (hi > lo)
            set(lo, hi);
        else if (log)
            log->note(std::string(what) + ": the maximum " + floatToFileText(hi) +
                      " does not exceed the minimum " + floatToFileText(lo) + "; " +
                      floatToFileText(keptLo) + " to " + floatToFileText(keptHi) + " was kept.");
    };
    pair(
        0, "conditionminvalue and conditionmaxvalue",
        [this](double lo, double hi) { conditionSetMinMax(lo, hi); }, m_conditionAxisMin,
        m_conditionAxisMax);
    pair(
        2, "benefitsminvalue and benefitsmaxvalue",
        [this](double lo, double hi) { benefitsSetMinMax(lo, hi); }, m_benefitsMin, m_benefitsMax);
    // A count outside 2..20 is clamped and noted: 30 is read as 20.
    if (n[4]) {
        const std::int32_t steps = nodeInt(n[4], 0, log);
        setNrOfSteps(steps);
        if (steps != m_nrOfSteps && log)
            log->note("steps: the curve has " + std::to_string(MinSteps) + " to " +
                      std::to_string(MaxSteps) + " steps; " + std::to_string(steps) +
                      " was read as " + std::to_string(m_nrOfSteps) + ".");
    }
    // Steps missing from the file keep the benefit minimum.
    fillData();
    std::vector<std::int64_t> beyond;
    // `beyond` gathers the numbers of step entries past the current count; they are reported and
    // not read.
    const auto steps =
        numberedChildren(section, "step", 0, static_cast<std::size_t>(m_nrOfSteps) + 1, &beyond);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i])
            setStepBenefit(static_cast<int>(i), nodeFloat(steps[i], 0.0, log));
    if (log)
        for (std::int64_t step : beyond)
            log->note("step" + std::to_string(step) + ": the curve has " +
                      std::to_string(m_nrOfSteps) + " steps; this benefit is left out.");
}

} // namespace vantrel
