// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/elementslist.h"

#include "model/colorsources.h"
#include "model/elementssnapshot.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <unordered_set>

namespace vantrel {

namespace {

// Trims bytes up to and including the space character (blanks and control characters) from both
// ends and compares without regard to case, so " ctSequence" followed by a newline reads as
// Sequence. Any other text, including an empty node, gives None.
CombinationType combinationTypeFromText(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CTCOMBINE")
        return CombinationType::Combine;
    if (upper == "CTSEQUENCE")
        return CombinationType::Sequence;
    return CombinationType::None;
}

} // namespace

// A null years object is replaced by a default one, so m_years is never null afterwards.
ElementsList::ElementsList(std::shared_ptr<ProjectYears> years)
    : m_years(years ? std::move(years) : std::make_shared<ProjectYears>())
{
}

ElementsList::~ElementsList() = default;

void ElementsList::idsChanged()
{
    // Only marks the caches stale; ensureIdIndex and newId rebuild them on their next use.
    m_idIndexValid = false;
    m_maxIdValid = false;
    // A link to an ID reaches another element now.
    m_colorSourcesValid = false;
}

void ElementsList::linksChanged()
{
    // Child numbers, the primary count, the dependency counts and the colour sources all derive
    // from the links and positions, so each is rebuilt lazily on its next use.
    m_linkIndexValid = false;
    m_dependencyIndexValid = false;
    m_colorSourcesValid = false;
}

bool ElementsList::fitsDenseIndex(std::int32_t id) const
{
    // True for IDs in 0..denseIdLimit()-1, the IDs the vector-based index can hold.
    return id >= 0 && std::int64_t{id} < denseIdLimit();
}

std::int64_t ElementsList::denseIdLimit() const
{
    // The dense index is a vector indexed by ID, so its length is bounded by the element count.
    // With 10 elements, IDs 0 to 103 fit; a single larger ID switches the whole index to the hash
    // map. The arithmetic is done in 64 bits so that a huge count cannot overflow.
    return 4 * std::int64_t{count()} + 64;
}

void ElementsList::noteId(std::int32_t id)
{
    // Updates the cached maximum only while it is valid; newId rescans a stale cache anyway.
    if (m_maxIdValid && (!m_hasMaxId || id > m_maxId)) {
        m_maxId = id;
        m_hasMaxId = true;
    }
}

Element& ElementsList::createElement(std::int32_t id)
{
    // Appends, so no existing position moves and the indexes can be extended instead of
    // invalidated.
    m_elements.push_back(std::unique_ptr<Element>(new Element(id, *this)));
    const int position = count() - 1;
    m_isDirty = true;
    // A link that reached no element may reach this one.
    m_colorSourcesValid = false;
    // Keep the indexes current for the common case of appending.
    if (m_idIndexValid) {
        if (!m_idIndexDense) {
            // emplace keeps an existing entry, so a repeated ID still maps to its first holder.
            m_firstIndexOfId.emplace(id, position);
        } else if (fitsDenseIndex(id)) {
            const auto slot = static_cast<std::size_t>(id);
            if (slot >= m_denseFirstIndex.size())
                m_denseFirstIndex.resize(std::max(slot + 1, 2 * m_denseFirstIndex.size()), -1);
            // Only an empty slot (-1) is filled, keeping the first holder of a repeated ID, as
            // ensureIdIndex does.
            if (m_denseFirstIndex[slot] < 0)
                m_denseFirstIndex[slot] = position;
        } else {
            // An ID too large for the dense vector drops the index; ensureIdIndex rebuilds it as a
            // hash map on the next lookup.
            m_idIndexValid = false;
        }
    }
    if (m_linkIndexValid) {
        // The new element is counted under -1, the default second ID, exactly as ensureLinkIndex
        // would count it. The value returned becomes its child number.
        m_childNumberAt.push_back(m_secondCount.increment(-1));
        ++m_primaryCount;
    }
    if (m_dependencyIndexValid)
        m_dependencyCount.increment(-1);
    noteId(id);
    return *m_elements.back();
}

void ElementsList::deleteElement(int index)
{
    // Out-of-range positions change nothing.
    if (index < 0 || index >= count())
        return;
    // Erasing the owning pointer destroys the element; pointers and references to it are no longer
    // valid.
    m_elements.erase(m_elements.begin() + index);
    m_isDirty = true;
    idsChanged();
    linksChanged();
}

void ElementsList::exchange(int a, int b)
{
    if (a < 0 || b < 0 || a >= count() || b >= count() || a == b)
        return;
    std::swap(m_elements[static_cast<std::size_t>(a)], m_elements[static_cast<std::size_t>(b)]);
    m_isDirty = true;
    // A swap keeps the same set of IDs, so the cached maximum stays valid. The positions, and the
    // first holder of a repeated ID, may change.
    m_idIndexValid = false;
    linksChanged();
}

int ElementsList::indexOf(const Element* element) const
{
    if (!element)
        return -1;
    // The ID index finds the position directly unless IDs are shared.
    const int byId = findIndex(element->id());
    if (byId >= 0 && m_elements[static_cast<std::size_t>(byId)].get() == element)
        return byId;
    // Reached for an element that is not the first holder of its ID, or not in this list; scans
    // every position.
    for (int i = 0; i < count(); ++i)
        if (m_elements[static_cast<std::size_t>(i)].get() == element)
            return i;
    return -1;
}

void ElementsList::ensureIdIndex() const
{
    if (m_idIndexValid)
        return;
    // The dense form is chosen only when every ID fits. The vector then has maxId+1 slots, and
    // none for an empty list, where maxId stays -1.
    bool dense = true;
    std::int32_t maxId = -1;
    for (const auto& e : m_elements) {
        dense = dense && fitsDenseIndex(e->id());
        maxId = std::max(maxId, e->id());
    }
    m_idIndexDense = dense;
    m_denseFirstIndex.clear();
    m_firstIndexOfId.clear();
    if (dense) {
        m_denseFirstIndex.assign(static_cast<std::size_t>(maxId + 1), -1);
        // Filled from last to first so the earliest position wins: ID 5 at positions 2 and 7 maps
        // to 2.
        for (int i = count() - 1; i >= 0; --i)
            m_denseFirstIndex[static_cast<std::size_t>(
                m_elements[static_cast<std::size_t>(i)]->id())] = i;
    } else {
        m_firstIndexOfId.reserve(m_elements.size());
        // Filled forward, and emplace keeps the first entry, so the hash map also maps a repeated
        // ID to its first holder.
        for (int i = 0; i < count(); ++i)
            m_firstIndexOfId.emplace(m_elements[static_cast<std::size_t>(i)]->id(), i);
    }
    m_idIndexValid = true;
}

void ElementsList::ensureLinkIndex() const
{
    if (m_linkIndexValid)
        return;
    // Each element is counted in list order under its second's ID. The value increment returns is
    // stored as its child number, the same way createElement extends the index.
    m_childNumberAt.resize(m_elements.size());
    m_secondCount.reset(denseIdLimit());
    m_primaryCount = 0;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = *m_elements[i];
        m_childNumberAt[i] = m_secondCount.increment(e.combinationSecondId());
        if (e.isPrimaryElement())
            ++m_primaryCount;
    }
    m_linkIndexValid = true;
}

void ElementsList::ensureColorSources() const
{
    if (m_colorSourcesValid)
        return;
    // Each position gets the position of its combination second, or -1 for a primary element or
    // for a second that no element holds. colorSources works on these positions rather than on
    // IDs.
    std::vector<int> seconds(m_elements.size(), -1);
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = *m_elements[i];
        if (!e.isPrimaryElement())
            seconds[i] = findIndex(e.combinationSecondId());
    }
    m_colorSources = colorSources(
        m_elements.size(), [&seconds](std::size_t i) { return seconds[i]; },
        [this](std::size_t i) { return m_elements[i]->isPrimaryElement(); });
    m_colorSourcesValid = true;
}

int ElementsList::colorSourceOf(int position) const
{
    // A position outside the list is returned unchanged, without building the cache.
    if (position < 0 || position >= count())
        return position;
    ensureColorSources();
    return m_colorSources[static_cast<std::size_t>(position)];
}

void ElementsList::ensureDependencyIndex() const
{
    if (m_dependencyIndexValid)
        return;
    // Counts, for each ID, the elements that link to it as second or predecessor. An element whose
    // predecessor and second are the same ID counts once for that ID. The ID -1 is counted like
    // any other.
    m_dependencyCount.reset(denseIdLimit());
    for (const auto& ep : m_elements) {
        const Element& e = *ep;
        m_dependencyCount.increment(e.combinationSecondId());
        if (e.predecessorId() != e.combinationSecondId())
            m_dependencyCount.increment(e.predecessorId());
    }
    m_dependencyIndexValid = true;
}

int ElementsList::findIndex(std::int32_t id) const
{
    ensureIdIndex();
    if (m_idIndexDense) {
        // Negative IDs and IDs past the vector are not held; a slot inside the vector holds -1
        // when no element has that ID.
        if (id < 0 || static_cast<std::size_t>(id) >= m_denseFirstIndex.size())
            return -1;
        return m_denseFirstIndex[static_cast<std::size_t>(id)];
    }
    auto it = m_firstIndexOfId.find(id);
    return it == m_firstIndexOfId.end() ? -1 : it->second;
}

const Element* ElementsList::findElement(std::int32_t id) const
{
    const int index = findIndex(id);
    return index < 0 ? nullptr : m_elements[static_cast<std::size_t>(index)].get();
}

Element* ElementsList::findElement(std::int32_t id)
{
    const int index = findIndex(id);
    return index < 0 ? nullptr : m_elements[static_cast<std::size_t>(index)].get();
}

void ElementsList::setCurrentElementId(std::int32_t id)
{
    // Marks the list dirty even when the value is unchanged.
    m_currentElementId = id;
    m_isDirty = true;
}

void ElementsList::setPathwayType(PathwayType type)
{
    m_pathwayType = type;
    m_isDirty = true;
}

const std::string& ElementsList::tippingTimeColumnCaptions(int index) const
{
    // A static empty string lets an out-of-range column still be answered with a reference.
    static const std::string empty;
    if (index < 0 || index >= tippingTimeValuesCount())
        return empty;
    return m_tippingTimeColumnCaptions[static_cast<std::size_t>(index)];
}

void ElementsList::setTippingTimeColumnCaptions(int index, const std::string& caption)
{
    if (index < 0 || index >= tippingTimeValuesCount())
        return;
    m_tippingTimeColumnCaptions[static_cast<std::size_t>(index)] = caption;
    m_isDirty = true;
}

Color ElementsList::tippingTimeColumnColors(int index) const
{
    // Black for a column the list does not have.
    if (index < 0 || index >= tippingTimeValuesCount())
        return colors::Black;
    return m_tippingTimeColumnColors[static_cast<std::size_t>(index)];
}

void ElementsList::setTippingTimeColumnColors(int index, Color color)
{
    if (index < 0 || index >= tippingTimeValuesCount())
        return;
    m_tippingTimeColumnColors[static_cast<std::size_t>(index)] = color;
    m_isDirty = true;
}

void ElementsList::addTippingTimeColumns(int colsToAdd)
{
    if (colsToAdd <= 0)
        return;
    // New columns are captioned from the old count on: with 2 columns, adding 3 gives Scenario2,
    // Scenario3 and Scenario4, each with colour 0. Every element gets the same number of new
    // years, keeping its years in step with the columns.
    const int old = tippingTimeValuesCount();
    for (int i = old; i < old + colsToAdd; ++i) {
        m_tippingTimeColumnCaptions.push_back("Scenario" + std::to_string(i));
        m_tippingTimeColumnColors.push_back(0);
    }
    for (auto& e : m_elements)
        e->addTippingTimeValues(colsToAdd);
    m_isDirty = true;
}

void ElementsList::deleteTippingTimeColumn(int column)
{
    if (column < 0 || column >= tippingTimeValuesCount())
        return;
    // Each element drops the year of that column, so later columns shift down by one in the
    // elements and in the column lists alike.
    for (auto& e : m_elements)
        e->deleteTippingTimeValue(column);
    m_tippingTimeColumnCaptions.erase(m_tippingTimeColumnCaptions.begin() + column);
    m_tippingTimeColumnColors.erase(m_tippingTimeColumnColors.begin() + column);
    m_isDirty = true;
}

std::int32_t ElementsList::newId() const
{
    // Rescans for the largest ID only when idsChanged has marked the cache stale.
    if (!m_maxIdValid) {
        m_hasMaxId = false;
        for (const auto& e : m_elements) {
            if (!m_hasMaxId || e->id() > m_maxId) {
                m_maxId = e->id();
                m_hasMaxId = true;
            }
        }
        m_maxIdValid = true;
    }
    // New IDs start at 1. With IDs 3 and 7 the next is 8; with only IDs 0 and -1, or none, it is
    // 1.
    if (!m_hasMaxId || m_maxId < 1)
        return 1;
    // An ID at the top of the range (only from a hand-edited file) cannot be followed.
    if (m_maxId == std::numeric_limits<std::int32_t>::max())
        return m_maxId;
    return m_maxId + 1;
}

bool ElementsList::hasNewId() const
{
    // newId returns an ID already held only when the largest ID is the top of the int32 range, so
    // this is false only then.
    const std::int32_t id = newId();
    return findIndex(id) < 0;
}

std::string ElementsList::noNewIdMessage()
{
    return "No new element ID is left: an element has the ID " +
           std::to_string(std::numeric_limits<std::int32_t>::max()) +
           ", the largest there is. Give that element a smaller ID in the project file to add "
           "more elements.";
}

std::int32_t ElementsList::checkedNewId() const
{
    // Throws IdsExhausted instead of handing out an ID an element already holds.
    if (!hasNewId())
        throw IdsExhausted(noNewIdMessage());
    return newId();
}

Element& ElementsList::addSimpleElement(const std::string& name, Color color, double tippingValue,
                                        double initialCosts, double recurrentCosts,
                                        const Element* predecessor, double /*startingValue*/,
                                        double /*transferCosts*/)
{
    Element& e = createElement(checkedNewId());
    e.setCaption(name);
    e.setMyColor(color);
    // A condition-based project stores the value as the tipping point. A time-based one rounds it
    // with roundHalfEven into the first tipping-time column, and stores nothing when there are no
    // columns.
    if (m_pathwayType == PathwayType::ConditionBased)
        e.setTippingPointValue(tippingValue);
    else if (tippingTimeValuesCount() > 0)
        e.setTippingTimeValue(0, roundHalfEven(tippingValue));
    // A null predecessor gives -1, no link.
    e.setPredecessorId(predecessor ? predecessor->id() : -1);
    e.setCombinationSecondId(-1);
    e.setInitialCosts(initialCosts);
    e.setRecurrentCosts(recurrentCosts);
    m_isDirty = true;
    return e;
}

Element& ElementsList::addCombinationElement(const std::string& name, double tippingValue,
                                             std::int32_t firstId, std::int32_t secondId)
{
    // The new element's initial costs are copied from its second; a second that no element holds
    // gives 0. No colour is set here.
    const Element* second = findElement(secondId);
    const double secondInitialCosts = second ? second->initialCosts() : 0.0;
    Element& e = createElement(checkedNewId());
    e.setCaption(name);
    e.setInitialCosts(secondInitialCosts);
    if (m_pathwayType == PathwayType::ConditionBased)
        e.setTippingPointValue(tippingValue);
    else if (tippingTimeValuesCount() > 0)
        e.setTippingTimeValue(0, roundHalfEven(tippingValue));
    e.setPredecessorId(firstId);
    e.setCombinationSecondId(secondId);
    m_isDirty = true;
    return e;
}

void ElementsList::clearElements()
{
    // Elements are destroyed from the back. With none left, the empty indexes are already correct,
    // so they are marked valid rather than rebuilt.
    while (!m_elements.empty())
        m_elements.pop_back();
    m_firstIndexOfId.clear();
    m_denseFirstIndex.clear();
    m_idIndexDense = true;
    m_idIndexValid = true;
    m_childNumberAt.clear();
    m_secondCount.reset(0);
    m_primaryCount = 0;
    m_linkIndexValid = true;
    m_dependencyCount.reset(0);
    m_dependencyIndexValid = true;
    m_colorSources.clear();
    m_colorSourcesValid = false;
    m_hasMaxId = false;
    m_maxIdValid = true;
    // An emptied list counts as unchanged.
    m_isDirty = false;
}

int ElementsList::childCount(std::int32_t id) const
{
    // The number of elements that name this ID as their combination second.
    ensureLinkIndex();
    return m_secondCount.count(id);
}

std::int32_t ElementsList::getParentId(std::int32_t id) const
{
    // The parent is the combination second; -1 when no element holds the ID.
    const Element* e = findElement(id);
    return e ? e->combinationSecondId() : -1;
}

std::int32_t ElementsList::getPredecessorId(std::int32_t id) const
{
    const Element* e = findElement(id);
    return e ? e->predecessorId() : -1;
}

int ElementsList::childNumber(std::int32_t id) const
{
    // 0 for an ID no element holds; otherwise the child number recorded at the first holder's
    // position.
    const int index = findIndex(id);
    if (index < 0)
        return 0;
    ensureLinkIndex();
    return m_childNumberAt[static_cast<std::size_t>(index)];
}

int ElementsList::dependencyCount(std::int32_t id) const
{
    ensureDependencyIndex();
    return m_dependencyCount.count(id);
}

double ElementsList::maxTippingPoint() const
{
    // Starts at 0, so an empty list, or one with only negative tipping points, gives 0.
    double result = 0.0;
    for (const auto& e : m_elements)
        if (e->tippingPointValue() > result)
            result = e->tippingPointValue();
    return result;
}

int ElementsList::primaryCount() const
{
    ensureLinkIndex();
    return m_primaryCount;
}

void ElementsList::writeToXml(XmlWriter& xml) const
{
    writeElementsSection(xml, ElementsSnapshot(*this));
}

pugi::xml_node ElementsList::pathwaysSection(const XmlDocument& xml)
{
    // Earlier builds named the section differently; a file has one or the other.
    if (const pugi::xml_node section = xml.topLevel(PathwaysSectionName))
        return section;
    return xml.topLevel(OldPathwaysSectionName);
}

void ElementsList::readFromXml(const XmlDocument& xml, ReadLog* log)
{
    // A file without the section leaves the list as it was; only a found section clears it.
    const pugi::xml_node section = pathwaysSection(xml);
    if (!section)
        return;
    if (log)
        log->setSection(section.name());
    // The fields below are written directly, not through the setters, and the list is marked clean
    // at the end.
    clearElements();
    m_pathwayType = PathwayType::ConditionBased;

    enum Slot { PathwayTypeNode, BeginYearNode, EndYearNode, CountNode, CurrentNode, SlotCount };
    static constexpr std::array<std::string_view, SlotCount> sectionNames{
        "pathwaytype", "BeginYear", "EndYear", "tippingvaluescount", "CurrentElement"};
    const auto nodes = firstChildren(section, sectionNames);

    // Only the exact text timebased selects a time-based project. Any other text is read as
    // condition-based, and is logged unless it is conditionbased.
    if (nodes[PathwayTypeNode] && nodeText(nodes[PathwayTypeNode]) == "timebased")
        m_pathwayType = PathwayType::TimeBased;
    const bool timeBased = m_pathwayType == PathwayType::TimeBased;

    // Without year nodes, a time-based project spans 0 to 100 and a condition-based one 2010 to
    // 2100.
    const std::int32_t beginDefault = timeBased ? 0 : 2010;
    const std::int32_t endDefault = timeBased ? 100 : 2100;
    if (nodes[PathwayTypeNode] && !timeBased) {
        const std::string type = nodeText(nodes[PathwayTypeNode]);
        if (type != "conditionbased" && log)
            log->replaced("\"pathwaytype\"", type, "conditionbased");
    }
    const std::int32_t begin = nodeInt(nodes[BeginYearNode], beginDefault, log);
    const std::int32_t end = nodeInt(nodes[EndYearNode], endDefault, log);
    bool yearsKept = m_years->setBeginYear(begin);
    // setEndYear is evaluated before yearsKept, so it runs even when setBeginYear failed; the note
    // then reports the years as limited.
    yearsKept = m_years->setEndYear(end) && yearsKept;
    if (!yearsKept && log)
        log->note("The timeframe " + std::to_string(begin) + " to " + std::to_string(end) +
                  " was limited to " + std::to_string(m_years->beginYear()) + " to " +
                  std::to_string(m_years->endYear()) + ".");

    if (timeBased) {
        // Columns beyond what any project uses would only multiply memory per element.
        constexpr std::int32_t maxColumns = 1000;
        // Without the node there is one column. A count of 0 or less adds none, as
        // addTippingTimeColumns ignores it.
        std::int32_t columns = nodeInt(nodes[CountNode], 1, log);
        if (columns > maxColumns) {
            if (log)
                log->note("The number of tipping-time columns " + std::to_string(columns) +
                          " was limited to " + std::to_string(maxColumns) + ".");
            columns = maxColumns;
        }
        addTippingTimeColumns(columns);
        const auto count = static_cast<std::size_t>(tippingTimeValuesCount());
        const auto captions = numberedChildren(section, "TippingTimeCaption", 0, count);
        const auto colors = numberedChildren(section, "TippingTimeColor", 0, count);
        // A missing caption or colour node leaves the default caption, and colour 0, from
        // addTippingTimeColumns.
        for (std::size_t i = 0; i < count; ++i) {
            if (captions[i])
                readText(m_tippingTimeColumnCaptions[i], nodeText(captions[i]), log,
                         "TippingTimeCaption" + std::to_string(i));
            if (colors[i])
                m_tippingTimeColumnColors[i] =
                    readColor(nodeText(colors[i]), log, "TippingTimeColor" + std::to_string(i));
        }
    }

    enum ElementSlot {
        Caption,
        ColorNode,
        TippingPoint,
        Predecessor,
        Second,
        Combination,
        TweakX,
        YCoord,
        TweakY,
        Initial,
        Transfer,
        Recurrent,
        CoBenefits,
        Score1,
        Score2,
        Score3,
        Dimmed,
        ElementSlotCount
    };
    static constexpr std::array<std::string_view, ElementSlotCount> elementNames{
        "caption",
        "color",
        "tippingpointvalue",
        "predecessorid",
        "combinationsecond",
        "combinationtype",
        "tweakx",
        "ycoord",
        "tweaky",
        "initialcosts",
        "transfercosts",
        "recurrentcosts",
        "cobenefits",
        "score1",
        "score2",
        "score3",
        "dimmed"};
    const auto columns = static_cast<std::size_t>(tippingTimeValuesCount());

    // Limits the elements so that elements times columns stays within MaxTippingYearCells, and
    // never above 10,000,000; a project without columns divides by 1.
    const std::size_t maxElements = std::min<std::size_t>(
        10'000'000, XmlDocument::MaxTippingYearCells / std::max<std::size_t>(1, columns));
    for (pugi::xml_node node = section.child("element"); node;
         node = node.next_sibling("element")) {
        const std::string idText = attributeText(node, "id");
        // An element node without an id attribute, or with an empty one, is skipped entirely.
        if (idText.empty())
            continue;
        // Checked before the element is created, so the list never holds more than maxElements;
        // the exception abandons the whole read.
        if (m_elements.size() >= maxElements)
            throw FileError("The file holds more than " + std::to_string(maxElements) +
                            " elements, more than Vantrel can keep in memory.");
        const std::optional<std::int32_t> id = parseFileInt(idText);
        // An id that does not parse becomes 0 and is logged below; a repeated ID is left to
        // renumberRepeatedIds.
        Element& e = createElement(id.value_or(0));
        const auto c = firstChildren(node, elementNames);
        if (log)
            log->setElement(e.m_myId, &e.m_caption);
        readText(e.m_caption, nodeText(c[Caption]), log, "caption");
        if (log) {
            if (!id)
                log->replaced("attribute \"id\"", idText, "0");
        }
        if (c[ColorNode])
            e.m_myColor = readColor(nodeText(c[ColorNode]), log, "color");
        e.m_tippingPointValue = nodeFloat(c[TippingPoint], 0.0, log);
        if (columns > 0) {
            const auto years = numberedChildren(node, "tippingtimevalue", 0, columns);
            // Years are stored as whole numbers rounded with roundHalfEven; a missing node leaves
            // that column's year as created.
            for (std::size_t i = 0; i < columns; ++i)
                if (years[i])
                    e.m_tippingTimeValues[i] = roundHalfEven(nodeFloat(years[i], 0.0, log));
        }
        // A missing link node gives -1, no link.
        e.m_predecessorId = nodeInt(c[Predecessor], -1, log);
        e.m_combinationSecondId = nodeInt(c[Second], -1, log);
        e.m_combinationType = c[Combination] ? combinationTypeFromText(nodeText(c[Combination]))
                                             : CombinationType::None;
        e.m_tweakX = nodeInt(c[TweakX], 0, log);
        e.m_yCoord = nodeInt(c[YCoord], 0, log);
        e.m_tweakY = nodeInt(c[TweakY], 0, log);
        e.m_initialCosts = nodeFloat(c[Initial], 0.0, log);
        e.m_transferCosts = nodeFloat(c[Transfer], 0.0, log);
        e.m_recurrentCosts = nodeFloat(c[Recurrent], 0.0, log);
        e.m_coBenefits = nodeFloat(c[CoBenefits], 0.0, log);
        e.m_score1 = nodeInt(c[Score1], 0, log);
        e.m_score2 = nodeInt(c[Score2], 0, log);
        e.m_score3 = nodeInt(c[Score3], 0, log);
        // Dimmed only when the node holds exactly 1; 2, or a missing node, reads as not dimmed.
        e.m_dimmed = c[Dimmed] && nodeInt(c[Dimmed], 0, log) == 1;
    }
    // Records every ID in file order before renumbering, so the IDs as the file had them stay
    // available after repeated ones change.
    m_idsAsRead.clear();
    m_idsAsRead.reserve(m_elements.size());
    for (const auto& e : m_elements)
        m_idsAsRead.push_back(e->m_myId);
    renumberRepeatedIds(log);
    // Links were written straight into the fields above.
    linksChanged();

    // The element loop left the log on the last element; this points it back at the section for
    // the current-element node.
    if (log)
        log->setSection(section.name());
    if (nodes[CurrentNode])
        m_currentElementId = nodeInt(nodes[CurrentNode], -1, log);
    // The list just read counts as unchanged, even when IDs were renumbered.
    m_isDirty = false;
}

void ElementsList::renumberRepeatedIds(ReadLog* log)
{
    // An ID held by two elements names neither for sure: the window would edit one when the
    // user chose the other. Links in the file reach the first holder, so it keeps the ID and
    // each later holder gets a number of its own.
    std::unordered_set<std::int32_t> seen;
    seen.reserve(m_elements.size());
    // New IDs start above the largest ID, and at 1 at least: with IDs 4, 9 and 4, the second 4
    // becomes 10.
    std::int64_t next = 1;
    for (const auto& e : m_elements)
        next = std::max<std::int64_t>(next, std::int64_t{e->m_myId} + 1);
    bool renumbered = false;
    for (const auto& e : m_elements) {
        if (seen.insert(e->m_myId).second)
            continue;
        // When the largest ID is the top of the int32 range, no new ID exists. The later holder
        // keeps the repeated ID, and links keep reaching the first holder.
        if (next > std::numeric_limits<std::int32_t>::max()) {
            if (log) {
                log->setElement(e->m_myId, &e->m_caption);
                log->note("another element before it has the same ID, and no new ID is left; "
                          "links to that ID reach the first one.");
            }
            continue;
        }
        const std::int32_t old = e->m_myId;
        e->m_myId = static_cast<std::int32_t>(next++);
        // A renumbered ID lies above all others, so it never repeats one; adding it to seen keeps
        // the set complete.
        seen.insert(e->m_myId);
        renumbered = true;
        if (log) {
            log->setElement(old, &e->m_caption);
            log->note("another element before it has the same ID; it now has the ID " +
                      std::to_string(e->m_myId) + ", and links to " + std::to_string(old) +
                      " reach the first one.");
        }
    }
    // The ID index and the cached maximum are invalidated only when an ID changed.
    if (renumbered)
        idsChanged();
}

} // namespace vantrel

namespace vantrel {

namespace {

std::string elementName(const Element& e)
{
    // Gives, for example, element 12 "Gate" for an element with a caption, and element 12 for one
    // without.
    std::string name = "element " + std::to_string(e.id());
    if (!e.caption().empty())
        name += " \"" + e.caption() + "\"";
    return name;
}

} // namespace

std::vector<std::string> ElementsList::linkProblems() const
{
    std::vector<std::string> problems;
    // An empty result means every link reaches an element, no ID repeats and no circle exists.
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const Element& e = elements(i);
        const int first = findIndex(e.id());
        // findIndex finds only the first holder of an ID, so any other position means a repeated
        // ID.
        if (first != i)
            problems.push_back(elementName(e) + ": another element before it has the same ID; "
                                                "links to that ID reach the first one.");
        // Any negative predecessor ID counts as no predecessor. For the second, only -1 means
        // none, so any other negative second is looked up like a real ID.
        if (e.predecessorId() >= 0 && findIndex(e.predecessorId()) < 0)
            problems.push_back(elementName(e) + ": its predecessor " +
                               std::to_string(e.predecessorId()) + " is not in the project.");
        if (e.combinationSecondId() != -1 && findIndex(e.combinationSecondId()) < 0)
            problems.push_back(elementName(e) + ": the element it continues into, " +
                               std::to_string(e.combinationSecondId()) +
                               ", is not in the project.");
    }

    // Each element has at most one predecessor and one second, so each kind of link forms a
    // graph in which every walk either ends or runs into exactly one circle. Marking each walk
    // with the position it started from finds every circle once, visiting each element once.
    const auto findCircles = [&](auto next, const char* what) {
        std::vector<int> walk(static_cast<std::size_t>(n), -1);
        for (int start = 0; start < n; ++start) {
            int at = start;
            // A walk stops at a missing link (-1) or at a position already marked, by this walk or
            // by an earlier one.
            while (at >= 0 && walk[static_cast<std::size_t>(at)] < 0) {
                walk[static_cast<std::size_t>(at)] = start;
                at = next(elements(at));
            }
            // Only a mark from this very walk closes a new circle. With links 0 to 1, 1 to 2 and 2
            // to 1, the walk from 0 marks 0, 1 and 2, returns to 1 marked 0, and reports 1 and 2.
            // The walk from 1 stops at once on a mark of 0 and reports nothing.
            if (at < 0 || walk[static_cast<std::size_t>(at)] != start)
                continue;
            // `at` lies on a circle met for the first time: name its members.
            std::string members;
            int shown = 0;
            int member = at;
            do {
                // Names at most 10 member IDs followed by ", ..."; the shown <= n check bounds the
                // loop by the element count.
                if (shown < 10)
                    members += (shown ? ", " : "") + std::to_string(elements(member).id());
                ++shown;
                member = next(elements(member));
            } while (member != at && shown <= n);
            if (shown > 10)
                members += ", ...";
            problems.push_back(std::string("The elements ") + members + " " + what +
                               " in a circle.");
        }
    };
    findCircles(
        [this](const Element& e) {
            // A predecessor ID that no element holds makes findIndex return -1, which ends the
            // walk.
            return e.predecessorId() >= 0 ? findIndex(e.predecessorId()) : -1;
        },
        "follow each other as predecessors");
    findCircles(
        [this](const Element& e) {
            return e.combinationSecondId() != -1 ? findIndex(e.combinationSecondId()) : -1;
        },
        "continue into each other");
    return problems;
}

} // namespace vantrel
