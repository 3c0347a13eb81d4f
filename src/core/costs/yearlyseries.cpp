// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/yearlyseries.h"

#include "costs/costcalculation.h"
#include "project/project.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

/// The factor a yearly percentage gives after n whole years.
double yearlyFactor(double percent, std::int64_t n)
{
    // With 3 % and n = 2 the factor is 1.03^2 = 1.0609. At n = 0 it is 1 for any finite percent.
    return std::pow(1.0 + percent / 100.0, static_cast<double>(n));
}

} // namespace

std::optional<std::string> discountRateProblem(double percent)
{
    // NaN fails every comparison, so it must be rejected here, before the -100 check.
    if (!std::isfinite(percent))
        return "The discount rate must be a number.";
    if (percent <= -100.0)
        return "The discount rate must be above -100 %: at -100 % or below, present values "
               "cannot be computed.";
    return std::nullopt;
}

int seriesYearCount(const Project& project, const Element& element, int timeColumn)
{
    const std::int32_t t0 = project.beginYear();
    // validTime at the begin year checks both that the column exists and that the element has not
    // tipped before the series could start.
    if (project.endYear() < t0 || !validTime(project, element, t0, timeColumn))
        return 0;
    // The valid years run from the begin year up to the year the element tips.
    const std::int64_t last = std::min(
        project.endYear(), element.calculatedTippingTimeValue(project.scenarios(), timeColumn));
    return static_cast<int>(last - t0 + 1);
}

std::vector<YearlyValues> yearlySeries(const Project& project, const Element& element,
                                       int timeColumn)
{
    std::vector<YearlyValues> series;
    const int yearCount = seriesYearCount(project, element, timeColumn);
    if (yearCount == 0)
        return series;
    const std::int32_t t0 = project.beginYear();

    const ScenarioTable& scenarios = project.scenarios();
    const BenefitCurve& curve = project.benefits();
    const bool conditionBased = project.elements().pathwayType() == PathwayType::ConditionBased;
    const int k = timeColumn;
    const double d = scenarios.scenarioDiscountRate(k);
    const double g = scenarios.scenarioGrowthRate(k);
    const double fI = scenarios.scenarioFactorInitialCosts(k);
    const double fT = scenarios.scenarioFactorTransferCosts(k);
    const double fR = scenarios.scenarioFactorRecurrentCosts(k);
    // The rate is checked once per series. Its result only decides whether the present values
    // after the begin year are kept.
    const bool presentValuesDefined = !discountRateProblem(d);
    const CostCalculationClass calculator(scenarios, t0);

    // The last year and the loop counter are 64-bit, so the loop ends even when the last year is
    // the largest 32-bit value.
    const std::int64_t last = std::int64_t{t0} + yearCount - 1;
    series.reserve(static_cast<std::size_t>(yearCount));

    double cumCosts = 0.0;
    double pvCosts = 0.0;
    double cumBenefits = 0.0;
    double pvBenefits = 0.0;
    // Starting from the begin year's own condition makes that year's conditionDelta and benefits
    // zero.
    double previousCondition = conditionBased ? scenarios.scenarioValue(t0, k) : 0.0;
    for (std::int64_t t = t0; t <= last; ++t) {
        const auto year = static_cast<std::int32_t>(t);
        const std::int64_t n = t - t0;
        YearlyValues v;
        v.year = year;

        const CostCalculationClass::Charges charges = calculator.chargesThisYear(element, year, k);
        // Each cost kind escalates by its own factor. An initial cost of 1000 at 2 % with n = 10
        // becomes about 1219.
        v.initial = charges.initial * yearlyFactor(fI, n);
        v.transfer = charges.transfer * yearlyFactor(fT, n);
        v.recurrent = charges.recurrent * yearlyFactor(fR, n);
        v.costs = v.initial + v.transfer + v.recurrent;
        // At a rate of -100 % this factor is 0 after the begin year, so the present-value sums
        // turn infinite or NaN. The value kept at 614 hides them.
        const double discount = yearlyFactor(d, n);
        cumCosts += v.costs;
        pvCosts += v.costs / discount;

        const double growth = yearlyFactor(g, n);
        if (conditionBased) {
            v.condition = scenarios.scenarioValue(year, k);
            v.conditionDelta = v.condition - previousCondition;
            const double b = curve.findBenefit(v.condition);
            v.direct = b * growth;
            // Benefits are the rise in the curve value since the previous year's condition,
            // escalated by this year's growth.
            v.benefits = (b - curve.findBenefit(previousCondition)) * growth;
            previousCondition = v.condition;
        } else {
            // A time-based curve is read at the year itself.
            const double b = curve.findBenefit(static_cast<double>(t));
            v.direct = b * growth;
            v.benefits =
                (b - curve.findBenefit(static_cast<double>(std::max<std::int64_t>(t - 1, 0)))) *
                growth;
        }
        cumBenefits += v.benefits;
        pvBenefits += v.benefits / discount;

        v.cumCosts = cumCosts;
        v.cumBenefits = cumBenefits;
        v.net = v.benefits - v.costs;
        v.cumNet = cumBenefits - cumCosts;
        // Begin-year amounts are discounted by a factor of 1 whatever the rate.
        if (presentValuesDefined || n == 0) {
            v.pvCosts = pvCosts;
            v.pvBenefits = pvBenefits;
            v.pvNet = pvBenefits - pvCosts;
        } else {
            v.pvCosts = v.pvBenefits = v.pvNet = std::numeric_limits<double>::quiet_NaN();
        }
        series.push_back(v);
    }
    return series;
}

} // namespace vantrel
