// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/elementssnapshot.h"

#include "model/colorsources.h"
#include "model/elementslist.h"
#include "model/filetext.h"
#include "model/partsfold.h"
#include "xml/xmlwriter.h"

namespace vantrel {

namespace {

// Turns a combination type into its file text; None, and any value the switch does not name, falls
// through to "ctNone".
const char* combinationTypeText(CombinationType type)
{
    switch (type) {
    case CombinationType::Combine:
        return "ctCombine";
    case CombinationType::Sequence:
        return "ctSequence";
    case CombinationType::None:
        break;
    }
    return "ctNone";
}

} // namespace

// Copies everything from the list the moment it is built, so nothing read later depends on the
// list staying unchanged.
ElementsSnapshot::ElementsSnapshot(const ElementsList& list)
    : pathwayType(list.pathwayType()), beginYear(list.beginYear()), endYear(list.endYear()),
      currentElementId(list.currentElementId())
{
    // The column count is the number of column captions, so captions, colours and each row's
    // tipping years share one width.
    const int columns = list.tippingTimeValuesCount();
    for (int i = 0; i < columns; ++i) {
        columnCaptions.push_back(list.tippingTimeColumnCaptions(i));
        columnColors.push_back(list.tippingTimeColumnColors(i));
    }
    // Tipping years are kept only for time-based projects; for condition-based ones `tippingYears`
    // stays empty and the writer never reads it.
    const bool timeBased = pathwayType == PathwayType::TimeBased;
    const auto n = static_cast<std::size_t>(list.count());
    rows.reserve(n);
    if (timeBased)
        tippingYears.reserve(n * static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < n; ++i) {
        const Element& e = list.elements(static_cast<int>(i));
        Row r;
        r.id = e.id();
        r.storedColor = e.storedColor();
        r.tippingPointValue = e.tippingPointValue();
        r.yCoord = e.yCoord();
        r.predecessorId = e.predecessorId();
        r.combinationSecondId = e.combinationSecondId();
        r.combinationType = e.combinationType();
        // A negative predecessor ID means none and gives -1 without a lookup; otherwise this is
        // the first row holding that ID, or -1 when none does.
        r.predecessorRow = e.predecessorId() < 0 ? -1 : list.findIndex(e.predecessorId());
        // Resolved to a row now so that the colour and cost walks below need no ID lookups.
        r.secondRow = list.findIndex(e.combinationSecondId());
        r.tweakX = e.tweakX();
        r.tweakY = e.tweakY();
        r.initialCosts = e.initialCosts();
        r.transferCosts = e.transferCosts();
        r.storedRecurrentCosts = e.storedRecurrentCosts();
        r.coBenefits = e.coBenefits();
        r.score1 = e.score1();
        r.score2 = e.score2();
        r.score3 = e.score3();
        r.dimmed = e.dimmed();
        r.leadTime = e.leadTime();
        // The offset is taken before the caption is appended; for example, captions "ab" then
        // "cde" get start 0 length 2 and start 2 length 3.
        r.captionStart = captions.size();
        r.captionLength = e.caption().size();
        captions += e.caption();
        // Row-major layout: row i's year for column k sits at i * columns + k, which is the order
        // the writer steps through.
        if (timeBased)
            for (int k = 0; k < columns; ++k)
                tippingYears.push_back(e.tippingTimeValue(k));
        rows.push_back(r);
    }
}

namespace {

// Each row takes the stored colour of the row that `colorSources` names for it, found by following
// second rows; the predicate tells it which rows have no second.
std::vector<Color> colorsOf(const ElementsSnapshot& elements)
{
    const auto& rows = elements.rows;
    const std::vector<int> sources = colorSources(
        rows.size(), [&rows](std::size_t i) { return rows[i].secondRow; },
        [&rows](std::size_t i) { return rows[i].combinationSecondId == -1; });
    std::vector<Color> colors(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        colors[i] = rows[static_cast<std::size_t>(sources[i])].storedColor;
    return colors;
}

// Hands the row links and stored costs to `partsfold::recurrentCosts`, which returns one figure
// per row in row order, the one the writer puts in the file.
std::vector<double> recurrentCostsOf(const ElementsSnapshot& elements)
{
    const auto& rows = elements.rows;
    const auto row = [&rows](int i) -> const ElementsSnapshot::Row& {
        return rows[static_cast<std::size_t>(i)];
    };
    return partsfold::recurrentCosts(
        static_cast<int>(rows.size()), [&](int i) { return row(i).combinationSecondId == -1; },
        [&](int i) { return row(i).combinationType == CombinationType::Sequence; },
        [&](int i) { return row(i).predecessorRow; }, [&](int i) { return row(i).secondRow; },
        [&](int i) { return row(i).storedRecurrentCosts; });
}

} // namespace

// Writes the header values, then one element per row, then the current element ID, all inside one
// pathways section.
void writeElementsSection(XmlWriter& xml, const ElementsSnapshot& elements)
{
    // What a pathway element shows is derived here, on the writer's thread.
    const std::vector<double> recurrent = recurrentCostsOf(elements);
    const std::vector<Color> colors = colorsOf(elements);
    const bool timeBased = elements.pathwayType == PathwayType::TimeBased;
    // The number of caption columns, also used as the width of each row's block in `tippingYears`.
    const auto columns = elements.columnCaptions.size();
    xml.startElement(ElementsList::PathwaysSectionName);
    xml.textElement("pathwaytype", timeBased ? "timebased" : "conditionbased");
    // The column count, captions and colours are written only for time-based projects.
    if (timeBased) {
        xml.textElement("tippingvaluescount", intToFileText(static_cast<std::int32_t>(columns)));
        for (std::size_t i = 0; i < columns; ++i) {
            const std::string n = std::to_string(i);
            xml.textElement("TippingTimeCaption" + n, elements.columnCaptions[i]);
            xml.textElement("TippingTimeColor" + n, colorToString(elements.columnColors[i]));
        }
    }
    xml.textElement("BeginYear", intToFileText(elements.beginYear));
    xml.textElement("EndYear", intToFileText(elements.endYear));
    // These three cursors advance in step with the rows: `years` by `columns` per row, and the
    // other two by one per row.
    const std::int32_t* years = elements.tippingYears.data();
    const double* recurrentCosts = recurrent.data();
    const Color* color = colors.data();
    for (const ElementsSnapshot::Row& e : elements.rows) {
        xml.startElement("element");
        xml.attribute("id", intToFileText(e.id));
        xml.textElement("caption", elements.caption(e));
        // The derived colour is written, not the stored one.
        xml.textElement("color", colorToString(*color++));
        if (timeBased) {
            for (std::size_t i = 0; i < columns; ++i)
                xml.textElement("tippingtimevalue" + std::to_string(i), intToFileText(*years++));
        } else {
            // Condition-based projects write a single tipping point value instead of per-column
            // years.
            xml.textElement("tippingpointvalue", floatToFileText(e.tippingPointValue));
        }
        xml.textElement("ycoord", intToFileText(e.yCoord));
        xml.textElement("predecessorid", intToFileText(e.predecessorId));
        xml.textElement("combinationsecond", intToFileText(e.combinationSecondId));
        xml.textElement("combinationtype", combinationTypeText(e.combinationType));
        xml.textElement("tweakx", intToFileText(e.tweakX));
        xml.textElement("tweaky", intToFileText(e.tweakY));
        xml.textElement("initialcosts", floatToFileText(e.initialCosts));
        xml.textElement("transfercosts", floatToFileText(e.transferCosts));
        // The derived recurrent costs are written, not the stored ones.
        xml.textElement("recurrentcosts", floatToFileText(*recurrentCosts++));
        xml.textElement("cobenefits", floatToFileText(e.coBenefits));
        xml.textElement("score1", intToFileText(e.score1));
        xml.textElement("score2", intToFileText(e.score2));
        xml.textElement("score3", intToFileText(e.score3));
        xml.textElement("dimmed", boolToFileText(e.dimmed));
        xml.endElement();
    }
    // The current element ID is written after every element, still inside the section.
    xml.textElement("CurrentElement", intToFileText(elements.currentElementId));
    xml.endElement();
}

} // namespace vantrel
