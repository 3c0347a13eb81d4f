// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "model/filetext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class Element;
class ElementsList;
struct ElementsSnapshot;
class MapLayout;
class Surface;
class Project;
class ReadLog;
class XmlDocument;
class XmlWriter;

/// Writes the lead-time section, one entry per element with a lead time, only when some element
/// has one: a project without lead times saves as it always did.
void writeLeadTimesSection(XmlWriter& xml, const ElementsSnapshot& elements);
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

/// A decision point on the map: on the line of the element running when the decision falls
/// due, at the trigger value (condition based) or the decide-by year (time based).
struct MapDecision {
    std::int32_t x = 0;
    std::int32_t y = 0;
    Color color = colors::Black;
    bool late = false;
    std::int32_t decideBy = 0;
    /// What pointing at it says: the element, the year, the scenario and the trigger.
    std::string text;
};

/// The decision points of every element with a lead time on the map laid out as `layout`:
/// under every scenario in a condition-based project (each in its colour), under the tipping-time
/// column `series` shown in a time-based one. Linear in the number of elements.
std::vector<MapDecision> mapDecisions(const Project& project, const MapLayout& layout, int series);

/// Draws the decision points over the map: a small square in the scenario's (or column's)
/// colour, with its decide-by year beside it where no earlier label stands.
void drawMapDecisions(Surface& surface, const std::vector<MapDecision>& decisions, int fontSize);

/// The text of the decision point nearest to (x, y) within a few pixels; empty for none.
std::string mapDecisionAt(const std::vector<MapDecision>& decisions, std::int32_t x,
                          std::int32_t y);

} // namespace monitoring
} // namespace vantrel
