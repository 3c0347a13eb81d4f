// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/decisionpoints.h"

#include "costs/costcalculation.h"
#include "costs/costchart.h"
#include "map/maplayout.h"
#include "map/pathwaygraphics.h"
#include "map/surface.h"
#include "model/element.h"
#include "model/elementslist.h"
#include "model/elementssnapshot.h"
#include "model/filetext.h"
#include "project/project.h"
#include "scenarios/scenariotable.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

namespace {

// Names the section both when it is written and when it is read, and is given to the log as the
// section while reading, so the three must agree.
constexpr const char* SectionName = "leadtimes";

} // namespace

// Emits one "element" entry per row whose lead time is not zero, carrying the row's ID, its index
// in `rows` as "position" and the lead time as a child; rows with no lead time get no entry.
void writeLeadTimesSection(XmlWriter& xml, const ElementsSnapshot& elements)
{
    const auto& rows = elements.rows;
    // No section at all when every lead time is zero, or when there are no rows.
    if (std::none_of(rows.begin(), rows.end(), [](const auto& e) { return e.leadTime != 0; }))
        return;
    xml.startElement(SectionName);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ElementsSnapshot::Row& e = rows[i];
        if (e.leadTime == 0)
            continue;
        // The position tells apart elements that share an ID in a damaged file.
        xml.startElement("element");
        xml.attribute("id", intToFileText(e.id));
        xml.attribute("position", intToFileText(static_cast<std::int32_t>(i)));
        xml.textElement("leadtime", intToFileText(e.leadTime));
        xml.endElement();
    }
    xml.endElement();
}

// Places each entry on an element: first by its position, when that index holds the same ID,
// otherwise on the first element with the entry's ID. Entries that fit neither are logged and
// skipped. The value read is clamped to 0..Element::MaxLeadTime before it is set.
void readLeadTimesSection(const XmlDocument& xml, ElementsList& list, ReadLog* log)
{
    const pugi::xml_node section = xml.topLevel(SectionName);
    if (!section)
        return;
    if (log)
        log->setSection(SectionName);
    // Entries name elements by the IDs the file gave them, which repeated IDs no longer are.
    std::vector<std::int32_t> ids = list.idsAsRead();
    // `ids` must have exactly one ID per element, since it is indexed by position below; when the
    // IDs as read do not line up, the current IDs take their place.
    if (ids.size() != static_cast<std::size_t>(list.count())) {
        ids.clear();
        for (int i = 0; i < list.count(); ++i)
            ids.push_back(list.elements(i).id());
    }
    std::unordered_map<std::int32_t, int> firstOfId;
    // Walking from the last element down leaves each ID mapped to its lowest index: for IDs [7, 3,
    // 7], 7 maps to 0.
    for (int i = list.count() - 1; i >= 0; --i)
        firstOfId[ids[static_cast<std::size_t>(i)]] = i;
    for (pugi::xml_node node = section.child("element"); node;
         node = node.next_sibling("element")) {
        const std::optional<std::int32_t> id = parseFileInt(attributeText(node, "id"));
        const std::optional<std::int32_t> position = parseFileInt(attributeText(node, "position"));
        int index = -1;
        // With IDs [7, 3, 7], an entry with id 7 and position 2 lands on index 2. With position 1
        // it finds ID 3 there, so it falls back to firstOfId and lands on index 0. A missing or
        // unreadable id skips both and is refused.
        if (id && position && *position >= 0 && *position < list.count() &&
            ids[static_cast<std::size_t>(*position)] == *id)
            index = *position;
        else if (const auto found = id ? firstOfId.find(*id) : firstOfId.end();
                 found != firstOfId.end())
            index = found->second;
        if (index < 0) {
            if (log)
                log->note("A lead time for element " + attributeText(node, "id") +
                          ", which the project does not have, was left out.");
            continue;
        }
        Element& e = list.elements(index);
        if (log)
            log->setElement(e.id(), &e.caption());
        const std::int32_t years = nodeInt(node.child("leadtime"), 0, log);
        // A value of -3 is kept as 0, and 120 is kept as MaxLeadTime when that is smaller; either
        // change is logged as a replacement.
        const std::int32_t kept = std::clamp(years, 0, Element::MaxLeadTime);
        if (kept != years && log)
            log->replaced("leadtime", intToFileText(years), intToFileText(kept));
        e.setLeadTime(kept);
    }
    // Drops the section and element that were set above once every entry has been read.
    if (log)
        log->clearPlace();
}

namespace monitoring {

namespace {

bool conditionBased(const Project& project)
{
    return project.elements().pathwayType() == PathwayType::ConditionBased;
}

// Each '.' in the file text becomes `separator`, so 2.5 with ',' reads "2,5".
std::string numberText(double value, char separator)
{
    std::string text = floatToFileText(value);
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

} // namespace

// Returns a default point (NotNeeded, years 0, no trigger) when the element follows none or the
// column is out of range. In condition-based projects it does the same when the scenario never
// reaches the preceding element's tipping value. In time-based ones it does so when the start year
// lies after the end year. The column bound differs by pathway type: the scenario count in one
// case, the tipping-time column count in the other.
DecisionPoint decisionPoint(const Project& project, const Element& element, int column)
{
    DecisionPoint point;
    const Element* start = element.startingElement();
    if (!start)
        return point;
    const ScenarioTable& scenarios = project.scenarios();
    if (conditionBased(project)) {
        // The element comes into force when the one before it tips; a series that never gets
        // there never needs it.
        if (column < 0 || column >= scenarios.scenarioCount() ||
            !scenarios.reachesValue(start->tippingPointValue(), column))
            return point;
    } else if (column < 0 || column >= project.elements().tippingTimeValuesCount()) {
        return point;
    }
    point.startYear = element.calculatedStartTippingTimeValue(scenarios, column);
    if (!conditionBased(project) && point.startYear > project.endYear())
        return point;
    // Subtracting in 64 bits keeps a start year near the int32 minimum from overflowing; only the
    // low end then needs clamping. Start 2040 with a lead time of 15 gives 2025, which is Late
    // when the begin year is 2030.
    const std::int64_t decideBy = std::int64_t{point.startYear} - element.leadTime();
    point.decideBy = static_cast<std::int32_t>(
        std::max<std::int64_t>(decideBy, std::numeric_limits<std::int32_t>::min()));
    point.state =
        point.decideBy < project.beginYear() ? DecisionState::Late : DecisionState::OnTime;
    // The trigger is the scenario's value in the decide-by year, which may lie before the start of
    // the timeframe.
    if (conditionBased(project))
        point.trigger = scenarios.scenarioValue(point.decideBy, column);
    return point;
}

std::vector<DecisionPoint> decisionPoints(const Project& project, const Element& element)
{
    std::vector<DecisionPoint> points;
    // The same column count as mapDecisions and planTexts use, so the points line up with their
    // header columns.
    const int columns = calculatedTippingTimeValuesCount(project);
    for (int k = 0; k < columns; ++k)
        points.push_back(decisionPoint(project, element, k));
    return points;
}

// Only scenarios with a trigger are counted. The index k is taken as the scenario's index, and a
// scenario counts as rising when its end value is at least its begin value, so a flat series
// rises. Triggers 1.2 (rising), 0.8 (rising) and 1.5 (falling) give 0.8. A tie in counts picks the
// lowest, and with no triggers both stay empty.
std::optional<double> cautiousTrigger(const Project& project,
                                      const std::vector<DecisionPoint>& points)
{
    const ScenarioTable& scenarios = project.scenarios();
    int rising = 0;
    int falling = 0;
    std::optional<double> lowest;
    std::optional<double> highest;
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (!points[k].trigger)
            continue;
        const int s = static_cast<int>(k);
        if (scenarios.scenarioValue(scenarios.endYear(), s) >=
            scenarios.scenarioValue(scenarios.beginYear(), s))
            ++rising;
        else
            ++falling;
        const double t = *points[k].trigger;
        lowest = lowest ? std::min(*lowest, t) : t;
        highest = highest ? std::max(*highest, t) : t;
    }
    return rising >= falling ? lowest : highest;
}

std::vector<PlanRow> monitoringPlan(const Project& project)
{
    const ElementsList& list = project.elements();
    std::vector<PlanRow> rows;
    // Parallel to `rows`: each row's earliest decide-by year among its needed points. A row with
    // none keeps the int64 maximum and so sorts last.
    std::vector<std::int64_t> earliest;
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.leadTime() == 0)
            continue;
        PlanRow row;
        row.element = &e;
        row.follows = e.startingElement();
        row.points = decisionPoints(project, e);
        row.cautious =
            conditionBased(project) ? cautiousTrigger(project, row.points) : std::nullopt;
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        for (const DecisionPoint& p : row.points) {
            row.late = row.late || p.state == DecisionState::Late;
            if (p.state != DecisionState::NotNeeded)
                first = std::min<std::int64_t>(first, p.decideBy);
        }
        rows.push_back(std::move(row));
        earliest.push_back(first);
    }
    // Indices are sorted rather than rows so that `earliest` stays aligned with them. stable_sort
    // keeps list order among equal years.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return earliest[a] < earliest[b]; });
    std::vector<PlanRow> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    return sorted;
}

std::string decideByText(const DecisionPoint& point)
{
    switch (point.state) {
    case DecisionState::NotNeeded:
        return "not needed";
    case DecisionState::Late:
        // A Late point with 2025 reads "2025 late"; an OnTime one reads just "2025".
        return intToFileText(point.decideBy) + " late";
    case DecisionState::OnTime:
        break;
    }
    return intToFileText(point.decideBy);
}

TextRows planTexts(const Project& project, char separator)
{
    const bool condition = conditionBased(project);
    const int columns = calculatedTippingTimeValuesCount(project);
    TextRows rows;
    // Header and rows are built in the same column order: the five fixed columns, then per time
    // column its decide-by and, when condition based, its trigger, then the cautious trigger
    // (condition based only) and Late. A missing trigger still fills its cell with an empty string
    // so the columns stay aligned.
    std::vector<std::string> header{"ID", "Element", "Follows", "Signpost", "Lead time"};
    for (int k = 0; k < columns; ++k) {
        const std::string name = costchart::timeColumnCaption(project, k);
        header.push_back("Decide by (" + name + ")");
        if (condition)
            header.push_back("Trigger (" + name + ")");
    }
    if (condition)
        header.push_back("Cautious trigger");
    header.push_back("Late");
    rows.push_back(std::move(header));
    // The signpost is the condition the map's axis measures; a time-based plan watches time.
    const std::string signpost = condition ? project.graphics().xAxisTitle() : "Year";
    for (const PlanRow& r : monitoringPlan(project)) {
        std::vector<std::string> row{intToFileText(r.element->id()), r.element->caption(),
                                     r.follows ? r.follows->caption() : std::string(), signpost,
                                     intToFileText(r.element->leadTime())};
        for (const DecisionPoint& p : r.points) {
            row.push_back(decideByText(p));
            if (condition)
                row.push_back(p.trigger ? numberText(*p.trigger, separator) : std::string());
        }
        if (condition)
            row.push_back(r.cautious ? numberText(*r.cautious, separator) : std::string());
        row.push_back(r.late ? "yes" : "no");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string planCsvBytes(const Project& project)
{
    // The CSV always uses '.' as decimal point, whatever the regional separator.
    return csvwriter::csvFile(planTexts(project, '.'));
}

std::vector<MapDecision> mapDecisions(const Project& project, const MapLayout& layout, int series)
{
    const ElementsList& list = project.elements();
    const PathwayGraphics& graphics = project.graphics();
    const ScenarioTable& scenarios = project.scenarios();
    const bool condition = conditionBased(project);
    std::vector<MapDecision> decisions;
    // Maps each element to its list index, which is also its index in the layout. Elements with a
    // lead time go in first, so the early return below skips the whole pass when there are none.
    std::unordered_map<const Element*, int> indexOf;
    for (int i = 0; i < list.count(); ++i)
        if (list.elements(i).leadTime() != 0)
            indexOf.emplace(&list.elements(i), i);
    if (indexOf.empty())
        return decisions;
    // The element running at the decide-by year may have no lead time itself, so every element is
    // added; emplace leaves existing entries as they are.
    for (int i = 0; i < list.count(); ++i)
        indexOf.emplace(&list.elements(i), i);
    const int columns = calculatedTippingTimeValuesCount(project);
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.leadTime() == 0)
            continue;
        for (int k = 0; k < columns; ++k) {
            // Time based: only the column `series` is drawn; condition based: every scenario.
            if (!condition && k != series)
                continue;
            const DecisionPoint point = decisionPoint(project, e, k);
            if (point.state == DecisionState::NotNeeded)
                continue;
            // The element in force in the decide-by year: back along the pathway to the one
            // that had started by then.
            // A damaged file's links may go round: a walk stops where it has been before.
            const Element* running = e.startingElement();
            std::unordered_set<const Element*> seen{&e};
            // Steps back while the current element starts after the decide-by year. If e follows
            // B, B starts in 2040, B follows A and decide-by is 2030, the walk moves to A. It
            // stops there when A follows nothing or A had started by 2030.
            while (running && seen.insert(running).second) {
                const Element* before = running->startingElement();
                if (!before ||
                    running->calculatedStartTippingTimeValue(scenarios, k) <= point.decideBy)
                    break;
                running = before;
            }
            if (!running)
                continue;
            const auto found = indexOf.find(running);
            // An element beyond the layout's count has no extent to place the mark on.
            if (found == indexOf.end() || found->second >= layout.count())
                continue;
            const ElementExtent& extent = layout.extent(found->second);
            std::int32_t x = graphics.xCoordinateOfTippingValue(
                condition ? point.trigger.value_or(0) : static_cast<double>(point.decideBy));
            x = std::clamp(x, std::min(extent.xCoordStart, extent.xCoordEnd),
                           std::max(extent.xCoordStart, extent.xCoordEnd));
            MapDecision d;
            // Kept where the map keeps its coordinates, so the square's corners stay numbers.
            constexpr auto Limit = static_cast<std::int32_t>(PathwayGraphics::MaxCoordinate);
            d.x = std::clamp(x, -Limit, Limit);
            d.y = std::clamp(running->yCoord(), -Limit, Limit);
            d.color = costchart::timeColumnColor(project, k);
            if (d.color == colors::None)
                d.color = colors::Black;
            d.late = point.state == DecisionState::Late;
            d.decideBy = point.decideBy;
            d.text = e.caption() + ": decide by " + intToFileText(point.decideBy) +
                     (d.late ? " (late)" : "") + " under " +
                     costchart::timeColumnCaption(project, k);
            if (point.trigger)
                d.text += ", when " + graphics.xAxisTitle() + " reaches " +
                          numberText(*point.trigger, graphics.decimalSeparator());
            decisions.push_back(std::move(d));
        }
    }
    return decisions;
}

void drawMapDecisions(Surface& s, const std::vector<MapDecision>& decisions, int fontSize)
{
    // The square spans 9 pixels each way, d.x-4 to d.x+4. The fill's far corner is passed one past
    // that, while the outline runs on the edge pixels.
    constexpr int Half = 4;
    s.setFontSize(std::clamp(fontSize, PathwayGraphics::MinFontSize, PathwayGraphics::MaxFontSize));
    // Cells of 8 pixels that a label covers: a label goes where none stands yet.
    std::unordered_map<std::int64_t, bool> taken;
    // Packs the cell's x into the high 32 bits and y into the low 32. The mask keeps a negative y
    // from setting the high bits: cells (3, 5) give (3 << 32) | 5.
    const auto cell = [](std::int64_t cx, std::int64_t cy) {
        return (cx << 32) ^ (cy & 0xFFFFFFFF);
    };
    for (const MapDecision& d : decisions) {
        s.setBrushColor(d.color);
        s.fillRect(d.x - Half, d.y - Half, d.x + Half + 1, d.y + Half + 1);
        s.setPenColor(d.late ? rgb(200, 0, 0) : colors::Black);
        s.setPenWidth(1);
        s.moveTo(d.x - Half, d.y - Half);
        s.lineTo(d.x + Half, d.y - Half);
        s.lineTo(d.x + Half, d.y + Half);
        s.lineTo(d.x - Half, d.y + Half);
        s.lineTo(d.x - Half, d.y - Half);
        const std::string label = intToFileText(d.decideBy);
        const TextExtent size = s.textExtent(label);
        // The label starts 2 pixels to the right of the square.
        const std::int64_t left = d.x + Half + 2;
        // Above the square, or below it where the picture ends above.
        std::int64_t top = d.y - Half - size.height;
        if (top < 0)
            top = d.y + Half + 1;
        bool free = true;
        // Every 8-pixel cell from the label's top-left to its bottom-right counts, both ends
        // included: left 20 with width 30 covers columns 2 to 6. Earlier decisions take their
        // cells first, and a later label touching any of them is left out, though its square is
        // still drawn.
        for (std::int64_t cy = top / 8; cy <= (top + size.height) / 8 && free; ++cy)
            for (std::int64_t cx = left / 8; cx <= (left + size.width) / 8 && free; ++cx)
                free = !taken.count(cell(cx, cy));
        if (!free)
            continue;
        for (std::int64_t cy = top / 8; cy <= (top + size.height) / 8; ++cy)
            for (std::int64_t cx = left / 8; cx <= (left + size.width) / 8; ++cx)
                taken[cell(cx, cy)] = true;
        s.setFontColor(d.late ? rgb(200, 0, 0) : colors::Black);
        s.textOut(static_cast<int>(left), static_cast<int>(top), label);
    }
}

std::string mapDecisionAt(const std::vector<MapDecision>& decisions, std::int32_t x, std::int32_t y)
{
    // `best` starts at 37, one above 6 squared, so only points within 6 pixels are found. The
    // strict comparison keeps the first of equally near points. Squares are taken in 64 bits so
    // that far coordinates cannot overflow.
    constexpr std::int64_t Reach = 6;
    const MapDecision* nearest = nullptr;
    std::int64_t best = Reach * Reach + 1;
    for (const MapDecision& d : decisions) {
        const std::int64_t dx = std::int64_t{d.x} - x;
        const std::int64_t dy = std::int64_t{d.y} - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &d;
        }
    }
    return nearest ? nearest->text : std::string();
}

} // namespace monitoring
} // namespace vantrel
