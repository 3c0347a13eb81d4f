// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class Element;
class Project;

/// Everything the cost views show for one year of an element under one time column. Amounts of
/// year t are escalated by (1 + p/100)^n and discounted by (1 + d/100)^n with n = t - begin year,
/// so begin-year amounts enter unchanged. The running totals are those after year t.
struct YearlyValues {
    std::int32_t year = 0;
    /// The scenario's condition value and its change since the year before (condition-based
    /// projects; 0 in a time-based one).
    double condition = 0.0;
    double conditionDelta = 0.0;

    double initial = 0.0;
    double transfer = 0.0;
    double recurrent = 0.0;
    double costs = 0.0;
    double cumCosts = 0.0;
    double pvCosts = 0.0;

    /// The benefit curve's value this year, escalated.
    double direct = 0.0;
    /// The yearly increase of the curve value, escalated: what the year earns.
    double benefits = 0.0;
    double cumBenefits = 0.0;
    double pvBenefits = 0.0;

    double net = 0.0;
    double cumNet = 0.0;
    double pvNet = 0.0;
};

/// The yearly series of the pathway ending in `element` under time column `timeColumn`, one
/// entry per valid year from the project's begin year (see validTime): empty when the element
/// tips before the begin year, the column does not exist or the end year lies before the begin
/// year. Computed afresh on every call.
///
/// Under a discount rate that discountRateProblem refuses, present values are not defined after
/// the begin year: the three present-value fields are NaN in every later year. The begin year's
/// are its own amounts, discounted by a factor of 1 whatever the rate.
std::vector<YearlyValues> yearlySeries(const Project& project, const Element& element,
                                       int timeColumn);

/// How many years yearlySeries gives for the element, without computing them: the years from
/// the begin year up to the earlier of the end year and the element's tipping year.
int seriesYearCount(const Project& project, const Element& element, int timeColumn);

/// Why a discount rate (percent) cannot be used, or nothing when it can. At -100 % or below the
/// yearly discount factor is zero or negative, so present values would divide by zero or flip
/// sign from year to year.
std::optional<std::string> discountRateProblem(double percent);

} // namespace vantrel
