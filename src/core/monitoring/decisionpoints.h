// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class Element;
class ElementsList;
class Project;
class ReadLog;
class XmlDocument;
class XmlWriter;

/// Writes the lead-time section, one entry per element with a lead time, only when some element
/// has one: a project without lead times saves as it always did.
void writeLeadTimesSection(XmlWriter& xml, const ElementsList& list);
/// Reads the lead-time section; elements without an entry, and projects without the section,
/// have none. Entries for no element, and lead times outside 0 to Element::MaxLeadTime, are
/// noted in the log (the latter kept within the range).
void readLeadTimesSection(const XmlDocument& xml, ElementsList& list, ReadLog* log);

/// When to decide: the monitoring half of a pathways plan. An element that takes years to put
/// in place must be decided on that many years before it is needed, which is when the element
/// before it tips. Made from a const project.
namespace monitoring {

enum class DecisionState {
    /// The decision falls within the timeframe or later.
    OnTime,
    /// The decide-by year lies before the begin year: the decision is overdue today.
    Late,
    /// The element never comes into force within the timeframe (or is the current situation).
    NotNeeded,
};

/// An element's decision point under one time column (a scenario, or a tipping-time column).
struct DecisionPoint {
    DecisionState state = DecisionState::NotNeeded;
    /// The year the element comes into force: when the element before it tips.
    std::int32_t startYear = 0;
    /// The start year less the lead time.
    std::int32_t decideBy = 0;
    /// Condition based: the scenario's condition in the decide-by year, the signpost's value
    /// at which to start preparing.
    std::optional<double> trigger;
};

/// The decision point of `element` under time column `column`.
DecisionPoint decisionPoint(const Project& project, const Element& element, int column);
/// Those of every time column, in their order.
std::vector<DecisionPoint> decisionPoints(const Project& project, const Element& element);

/// The trigger to watch when the future is not known: the one reached first over the
/// scenarios, the smallest where the series rise (most of them, counting each scenario once)
/// and the largest where they fall. None when no scenario has a trigger.
std::optional<double> cautiousTrigger(const Project& project,
                                      const std::vector<DecisionPoint>& points);

/// One row of the monitoring plan.
struct PlanRow {
    const Element* element = nullptr;
    /// The element running before it, whose tipping it prepares for; none for the current
    /// situation.
    const Element* follows = nullptr;
    std::vector<DecisionPoint> points;
    std::optional<double> cautious;
    bool late = false;
};

/// Every element with a lead time, the earliest decision first (elements never needed last),
/// elements of the same year in list order.
std::vector<PlanRow> monitoringPlan(const Project& project);

/// The plan as the screen shows it and the CSV holds it: a header row, then one row per
/// element. Numbers with `separator` as decimal point.
TextRows planTexts(const Project& project, char separator = '.');
/// The plan's CSV export.
std::string planCsvBytes(const Project& project);

/// How a decision point reads in a table: the decide-by year, "late" added when overdue, or
/// "not needed".
std::string decideByText(const DecisionPoint& point);

} // namespace monitoring
} // namespace vantrel
