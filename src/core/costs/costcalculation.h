// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vantrel {

class Element;
class Project;
class YearLookup;

/// What the pathway ending in an element charges in one year under one time column: its initial
/// and transfer cost once, in the year it comes into force, its recurrent cost and co-benefit in
/// every later year, and before that year whatever the element before it charges.
///
/// A time column is a scenario in a condition-based project and a tipping-time column in a
/// time-based one. The amounts are neither escalated nor discounted; the yearly series does that.
/// The calculator keeps only the begin year and the scenario store and caches nothing, so every
/// call reflects the model as it is.
class CostCalculationClass {
public:
    explicit CostCalculationClass(const YearLookup& scenarioFrame, std::int32_t beginYear = 0)
        : m_scenarioFrame(&scenarioFrame), m_beginYear(beginYear)
    {
    }
    /// The calculator keeps the store it is given; a temporary one would be gone at once.
    CostCalculationClass(const YearLookup&&, std::int32_t = 0) = delete;

    /// The year in which the current situation's initial cost falls.
    std::int32_t beginYear() const { return m_beginYear; }
    void setBeginYear(std::int32_t year) { m_beginYear = year; }

    /// Turns tipping conditions into years; not owned.
    const YearLookup& scenarioFrame() const { return *m_scenarioFrame; }
    void setScenarioFrame(const YearLookup& scenarioFrame) { m_scenarioFrame = &scenarioFrame; }
    void setScenarioFrame(const YearLookup&&) = delete;

    double calculateInitialCostsThisYear(const Element& element, std::int32_t time,
                                         int timeColumn) const;
    double calculateTransferCostsThisYear(const Element& element, std::int32_t time,
                                          int timeColumn) const;
    double calculateRecurrentCostsThisYear(const Element& element, std::int32_t time,
                                           int timeColumn) const;
    double calculateCoBenefitsThisYear(const Element& element, std::int32_t time,
                                       int timeColumn) const;

    /// The four amounts of one year from one walk along the pathway.
    struct Charges {
        double initial = 0.0;
        double transfer = 0.0;
        double recurrent = 0.0;
        double coBenefits = 0.0;
    };
    Charges chargesThisYear(const Element& element, std::int32_t time, int timeColumn) const;

private:
    /// Which element answers for a year and why; the operations only differ in what they take
    /// from it.
    enum class Phase { Nothing, BeginYear, Start, InForce };
    struct Walk {
        const Element* element = nullptr;
        Phase phase = Phase::Nothing;
    };
    Walk walk(const Element& element, std::int32_t time, int timeColumn) const;

    const YearLookup* m_scenarioFrame;
    std::int32_t m_beginYear;
};

/// Number of time columns: tipping-time columns in a time-based project, scenarios otherwise.
int calculatedTippingTimeValuesCount(const Project& project);

/// Whether the cost views compute year `time` for an element under a time column: the column
/// exists and the element has not tipped before that year.
bool validTime(const Project& project, const Element& element, std::int32_t time, int timeColumn);

} // namespace vantrel
