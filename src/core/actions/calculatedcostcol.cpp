// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/calculatedcostcol.h"

#include "model/elementslist.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>

namespace vantrel {

// Puts the year in brackets before the caption that the list gives for the time column, so year
// 2050 on a column captioned Wet reads "[2050] Wet".
std::string CalculatedCostCol::caption(const ElementsList& list) const
{
    return "[" + std::to_string(m_year) + "] " + list.tippingTimeColumnCaptions(m_timeColumn);
}

// Writes the count, then one CostCol/CostYear pair per column numbered from 0 in list order. These
// are the names and numbering that readActionsGridSection reads back.
void writeActionsGridSection(XmlWriter& xml, const CalculatedCostColList& columns)
{
    xml.startElement("actionsgrid");
    xml.textElement("CostColCount", intToFileText(static_cast<std::int64_t>(columns.size())));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string n = std::to_string(i);
        xml.textElement("CostCol" + n, intToFileText(columns[i].timeColumn()));
        xml.textElement("CostYear" + n, intToFileText(columns[i].year()));
    }
    xml.endElement();
}

bool readActionsGridSection(const XmlDocument& xml, const ElementsList& list,
                            CalculatedCostColList& columns, ReadLog* log)
{
    // A project that is not time-based returns false before the section is looked at, so neither
    // `columns` nor the log is touched.
    if (list.pathwayType() != PathwayType::TimeBased)
        return false;
    const pugi::xml_node section = xml.topLevel("actionsgrid");
    if (!section)
        return false;
    if (log)
        log->setSection("actionsgrid");
    // A missing or unreadable count reads as 0, which ends the read with nothing added.
    const std::int32_t count = nodeInt(section.child("CostColCount"), 0, log);
    if (count <= 0)
        return false;
    // No project has this many cost columns; the cap keeps a damaged count from costing memory.
    constexpr std::int32_t maxColumns = 1000;
    if (count > maxColumns && log)
        log->note("The number of calculated cost columns " + std::to_string(count) +
                  " was limited to " + std::to_string(maxColumns) + ".");
    // Numbered children past the capped count are never read.
    const auto n = static_cast<std::size_t>(std::min(count, maxColumns));
    const auto cols = numberedChildren(section, "CostCol", 0, n);
    const auto years = numberedChildren(section, "CostYear", 0, n);
    bool added = false;
    for (std::size_t i = 0; i < n; ++i) {
        // An index with neither entry is skipped without a note. One with only one of the two
        // entries fails the check below and is logged.
        if (!cols[i] && !years[i])
            continue;
        const std::string k = std::to_string(i);
        const auto column = cols[i] ? parseFileInt(nodeText(cols[i])) : std::nullopt;
        const auto year = years[i] ? parseFileInt(nodeText(years[i])) : std::nullopt;
        // The column must index an existing tipping-time column and the year must parse and differ
        // from -1. With 3 tipping-time columns, CostCol "3" is rejected.
        if (!column || *column < 0 || *column >= list.tippingTimeValuesCount() || !year ||
            *year == -1) {
            if (log)
                log->note("calculated cost column " + k + " (\"CostCol" + k + "\" " +
                          (cols[i] ? "\"" + nodeText(cols[i]) + "\"" : std::string("missing")) +
                          ", \"CostYear" + k + "\" " +
                          (years[i] ? "\"" + nodeText(years[i]) + "\"" : std::string("missing")) +
                          ") names no tipping-time column and year; it was left out.");
            continue;
        }
        // The constructor takes the time column first, then the year.
        columns.emplace_back(*column, *year);
        added = true;
    }
    // Entries already in `columns` are kept. The result is true only when at least one read entry
    // passed the check.
    return added;
}

} // namespace vantrel
