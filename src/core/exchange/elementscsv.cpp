// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/elementscsv.h"

#include "actions/addelement.h"
#include "csv/csvwriter.h"
#include "exchange/importproblems.h"
#include "map/palette.h"
#include "model/elementslist.h"
#include "project/project.h"
#include "scenarios/timecolumns.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace vantrel::exchange {

namespace {

namespace col = elementcolumns;

// A negative ID means "no link" and is written as an empty cell. The reader turns an empty link
// cell back into -1.
std::string idText(std::int32_t id)
{
    return id < 0 ? std::string() : intToFileText(id);
}

// The current situation is found by comparing with the list's current ID, not by a property of the
// element. Every other element is an action when primary and a pathway otherwise.
std::string kindText(const ElementsList& list, const Element& e)
{
    if (e.id() == list.currentElementId())
        return CurrentKind;
    return e.isPrimaryElement() ? ActionKind : PathwayKind;
}

// Strips only spaces and tabs, at both ends. For example, " 12\t" gives "12", and a text made only
// of those characters gives empty text.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Writes a header row, then one row per element in list order. A time-based project gets one
// "Tipping year (caption)" column per tipping-time column; a condition-based one gets a single
// tipping-condition column. The column names are the ones readElementsCsv looks up.
std::string elementsCsvBytes(const Project& project)
{
    const ElementsList& list = project.elements();
    const bool timeBased = list.pathwayType() == PathwayType::TimeBased;
    std::vector<std::string> header{col::Id,    col::Kind,   col::Caption,
                                    col::First, col::Second, col::Combination};
    if (timeBased)
        for (int c = 0; c < list.tippingTimeValuesCount(); ++c)
            header.push_back(std::string(col::TippingYear) + " (" +
                             list.tippingTimeColumnCaptions(c) + ")");
    else
        header.push_back(col::TippingCondition);
    for (const char* name :
         {col::Colour, col::InitialCosts, col::TransferCosts, col::RecurrentCosts, col::CoBenefits,
          col::Score1, col::Score2, col::Score3, col::MapRow, col::MapShiftX, col::MapShiftY,
          col::Dimmed, col::LeadTime})
        header.emplace_back(name);
    TextRows rows{header};
    // One extra slot for the header row already in `rows`.
    rows.reserve(static_cast<std::size_t>(list.count()) + 1);
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        std::vector<std::string> row{intToFileText(e.id()),
                                     kindText(list, e),
                                     e.caption(),
                                     idText(e.predecessorId()),
                                     idText(e.combinationSecondId()),
                                     kindOfPathwayText(e.combinationType())};
        if (timeBased)
            for (int c = 0; c < list.tippingTimeValuesCount(); ++c)
                row.push_back(intToFileText(e.tippingTimeValue(c)));
        else
            row.push_back(floatToFileText(e.tippingPointValue()));
        // Recurrent costs as the file holds them: a pathway element's are derived.
        for (std::string cell :
             {colourText(e.myColor()), floatToFileText(e.initialCosts()),
              floatToFileText(e.transferCosts()), floatToFileText(e.recurrentCosts()),
              floatToFileText(e.coBenefits()), intToFileText(e.score1()), intToFileText(e.score2()),
              intToFileText(e.score3()), intToFileText(e.yCoord()), intToFileText(e.tweakX()),
              intToFileText(e.tweakY()), std::string(e.dimmed() ? "yes" : "no"),
              intToFileText(e.leadTime())})
            row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return csvwriter::csvFile(rows);
}

// Problems are gathered and thrown in stages: header, then cells of every row, then links, then
// circles. Each stage throws before the next, so later steps can rely on what earlier ones
// checked. For example, the ID and Kind columns are known to exist before they are dereferenced.
ElementsSheet readElementsCsv(std::string_view bytes, const std::string& file, PathwayType type,
                              const std::vector<std::string>* timeColumns)
{
    const csvreader::Table table = parseCsv(bytes, file);
    Problems problems(file);
    // With no records there is no header to read, so this throws at once.
    if (table.records.empty()) {
        problems.add("The file holds no header row and no elements.");
        problems.throwIfAny();
    }
    const char sep = table.separator;
    const csvreader::Record& header = table.records.front();

    // Where each known column is; unknown columns are someone else's notes.
    std::map<std::string, std::size_t> at;
    std::vector<std::size_t> yearColumns;
    ElementsSheet sheet;
    static const std::string yearKey = headerKey(col::TippingYear);
    for (std::size_t c = 0; c < header.cells.size(); ++c) {
        const std::string key = headerKey(header.cells[c]);
        // A prefix test: any header that begins with the year key is a year column. "Tipping year
        // (Wet)" gives the caption "Wet"; a bare "Tipping year" gives an empty caption.
        if (key.rfind(yearKey, 0) == 0) {
            yearColumns.push_back(c);
            std::string caption = trimmed(trimmed(header.cells[c]).substr(yearKey.size()));
            if (caption.size() >= 2 && caption.front() == '(' && caption.back() == ')')
                caption = caption.substr(1, caption.size() - 2);
            sheet.timeColumns.push_back(caption);
            continue;
        }
        // Empty headers are skipped. For a repeated known header, the first keeps its index and
        // the repeat is reported.
        if (!key.empty() && !at.emplace(key, c).second)
            problems.add(header.line, header.cells[c],
                         "the column is there twice; which one holds the values?");
    }
    const auto column = [&](const char* name) -> std::optional<std::size_t> {
        const auto it = at.find(headerKey(name));
        return it == at.end() ? std::nullopt : std::optional(it->second);
    };
    // Only ID and Kind are required in every sheet; other columns fall back to defaults when
    // missing.
    for (const char* required : {col::Id, col::Kind})
        if (!column(required))
            problems.add(header.line, {},
                         std::string("there is no \"") + required + "\" column; it is needed.");
    const bool timeBased = type == PathwayType::TimeBased;
    // A time-based sheet needs year columns, and as many as the project has when its captions are
    // given. With more than one project column, the sheet columns are matched to them by caption.
    if (timeBased) {
        if (yearColumns.empty())
            problems.add(header.line, {},
                         "the project is time based: give one \"Tipping year (column)\" column per "
                         "tipping-time column.");
        else if (timeColumns && yearColumns.size() != timeColumns->size())
            problems.add(header.line, {},
                         "the project has " + std::to_string(timeColumns->size()) +
                             " tipping-time column(s); the file gives " +
                             std::to_string(yearColumns.size()) + ".");
        else if (timeColumns && timeColumns->size() > 1) {
            // Each sheet column goes to the project's column of its caption.
            std::vector<std::size_t> ordered(timeColumns->size(), header.cells.size());
            // Columns of the same caption are taken in their order.
            for (std::size_t k = 0; k < yearColumns.size(); ++k) {
                // `timeColumns->size()` marks "no free project column found". Likewise,
                // `header.cells.size()` in `ordered` marks "not yet filled", since no real column
                // has that index.
                std::size_t target = timeColumns->size();
                // Takes the first project column with this caption that is still unfilled. Two
                // sheet columns with the same caption thus fill two like-named project columns in
                // order, and a surplus one finds none.
                for (std::size_t t = 0; t < timeColumns->size() && target == timeColumns->size();
                     ++t)
                    if ((*timeColumns)[t] == sheet.timeColumns[k] &&
                        ordered[t] == header.cells.size())
                        target = t;
                // Tells an unknown caption apart from a known one whose project columns are all
                // taken.
                const bool known = std::find(timeColumns->begin(), timeColumns->end(),
                                             sheet.timeColumns[k]) != timeColumns->end();
                if (!known)
                    problems.add(header.line, header.cells[yearColumns[k]],
                                 "the project has no tipping-time column \"" +
                                     sheet.timeColumns[k] + "\".");
                else if (target == timeColumns->size())
                    problems.add(header.line, header.cells[yearColumns[k]],
                                 "the column is there twice; which one holds the years?");
                else
                    ordered[target] = yearColumns[k];
            }
            // After this, `yearColumns[t]` is the sheet column for project column t. For example,
            // project ["A", "B"] and sheet ["B", "A"] swap the two. Entries left unfilled only
            // occur alongside a reported problem, which throws at the next check.
            yearColumns = ordered;
            sheet.timeColumns = *timeColumns;
        }
    } else {
        // A condition-based project needs the single condition column and must not have year
        // columns.
        if (!column(col::TippingCondition))
            problems.add(header.line, {},
                         "there is no \"Tipping condition\" column; the project is condition "
                         "based.");
        if (!yearColumns.empty())
            problems.add(header.line, header.cells[yearColumns.front()],
                         "tipping years belong to time-based projects; this one is condition "
                         "based.");
    }
    // From here on, the ID and Kind columns surely exist.
    problems.throwIfAny();

    const auto id = *column(col::Id);
    const auto kind = *column(col::Kind);
    const auto captionCol = column(col::Caption);
    const auto firstCol = column(col::First);
    const auto secondCol = column(col::Second);
    const auto combinationCol = column(col::Combination);
    const auto colourCol = column(col::Colour);
    const auto rowCol = column(col::MapRow);

    // The cell's header as the file writes it, for messages.
    const auto named = [&](std::size_t c) {
        return header.cell(c);
    };
    // A missing column or a blank cell gives the fallback silently. An unreadable cell is reported
    // and also gives the fallback, so reading goes on and every problem is gathered. The file's
    // separator is passed on to the number parser.
    const auto number = [&](const csvreader::Record& r, std::optional<std::size_t> c,
                            double fallback) -> double {
        if (!c || trimmed(r.cell(*c)).empty())
            return fallback;
        std::string why;
        if (const auto v = cellNumber(r.cell(*c), sep, &why))
            return *v;
        problems.add(r.line, named(*c), why);
        return fallback;
    };
    const auto whole = [&](const csvreader::Record& r, std::optional<std::size_t> c,
                           std::int32_t fallback) -> std::int32_t {
        if (!c || trimmed(r.cell(*c)).empty())
            return fallback;
        std::string why;
        if (const auto v = cellWholeNumber(r.cell(*c), sep, &why))
            return *v;
        problems.add(r.line, named(*c), why);
        return fallback;
    };

    // `kinds` and `lines` run parallel to `sheet.elements`, one entry per data row. `rowOfId` maps
    // an ID to its index there.
    enum class Kind { Current, Action, Pathway };
    std::vector<Kind> kinds;
    std::vector<int> lines;
    std::unordered_map<std::int32_t, std::size_t> rowOfId;
    // Record 0 is the header.
    for (std::size_t r = 1; r < table.records.size(); ++r) {
        const csvreader::Record& rec = table.records[r];
        ElementData d;
        const std::string kindKey = headerKey(rec.cell(kind));
        // An unknown kind is reported, and the row is still read as an action so that its other
        // cells get checked. "current" is accepted as well as the full name.
        Kind k = Kind::Action;
        if (kindKey == headerKey(CurrentKind) || kindKey == "current")
            k = Kind::Current;
        else if (kindKey == headerKey(PathwayKind))
            k = Kind::Pathway;
        else if (kindKey != headerKey(ActionKind))
            problems.add(rec.line, named(kind),
                         "'" + rec.cell(kind) + "' is not a kind of element: write \"" +
                             ActionKind + "\", \"" + PathwayKind + "\" or \"" + CurrentKind +
                             "\".");
        if (trimmed(rec.cell(id)).empty())
            problems.add(rec.line, named(id), "every element needs an ID.");
        std::string idWhy;
        // Tells a cell that parses to a negative number apart from one that does not parse. For
        // "-3", the ID is -3 and "0 or more" is reported here. For "abc", `whole` reports the
        // parse failure and gives -1, so no second message follows.
        const bool idIsNumber =
            trimmed(rec.cell(id)).empty() || cellWholeNumber(rec.cell(id), sep, &idWhy).has_value();
        d.id = whole(rec, id, -1);
        if (idIsNumber && d.id < 0 && !trimmed(rec.cell(id)).empty()) {
            problems.add(rec.line, named(id), "an ID is a whole number of 0 or more.");
        } else if (d.id >= 0) {
            // The index stored is the one this element will take when pushed below. On a
            // duplicate, the first row's index stays, so its line can be named.
            const auto [it, fresh] = rowOfId.emplace(d.id, sheet.elements.size());
            if (!fresh)
                problems.add(rec.line, named(id),
                             "ID " + std::to_string(d.id) + " is used twice: row " +
                                 std::to_string(lines[it->second]) + " has it too.");
        }
        d.caption = captionCol ? rec.cell(*captionCol) : std::string();
        // Only the `changed` flag of keepableText is used; the caption itself is kept as the cell
        // gives it.
        bool changed = false;
        (void)keepableText(d.caption, &changed);
        if (changed)
            problems.add(rec.line, named(*captionCol),
                         "the caption holds a control character, which a project file cannot "
                         "keep.");
        d.predecessorId = whole(rec, firstCol, -1);
        d.combinationSecondId = whole(rec, secondCol, -1);
        // A link cell that parses to a negative number gets its own message. One that does not
        // parse at all was already reported by `whole`, so no reason is asked for here.
        for (const auto& [link, c] :
             {std::pair(d.predecessorId, firstCol), std::pair(d.combinationSecondId, secondCol)})
            if (c && link < 0 && !trimmed(rec.cell(*c)).empty() &&
                cellWholeNumber(rec.cell(*c), sep, nullptr))
                problems.add(rec.line, named(*c),
                             "an ID is a whole number of 0 or more; leave the cell empty for "
                             "none.");
        // Only the first non-empty cell beyond the header is reported per row, to keep one message
        // per row.
        for (std::size_t c = header.cells.size(); c < rec.cells.size(); ++c)
            if (!trimmed(rec.cells[c]).empty()) {
                problems.add(rec.line, "column " + std::to_string(c + 1),
                             "the cell lies beyond the last column of the header row; a text "
                             "with \"" +
                                 std::string(1, sep) + "\" in it goes in double quotes.");
                break;
            }
        // A pathway combines unless the cell says sequence; a blank cell or a missing column
        // leaves Combine.
        if (k == Kind::Pathway) {
            d.combinationType = CombinationType::Combine;
            const std::string c = combinationCol ? headerKey(rec.cell(*combinationCol)) : "";
            if (c == headerKey(SequenceText))
                d.combinationType = CombinationType::Sequence;
            else if (!c.empty() && c != headerKey(CombineText))
                problems.add(rec.line, named(*combinationCol),
                             "'" + rec.cell(*combinationCol) +
                                 "' is not a kind of pathway: write \"" + CombineText + "\" or \"" +
                                 SequenceText + "\".");
            // Falls back to the column's standard name when the sheet lacks the column.
            if (d.predecessorId < 0)
                problems.add(rec.line, firstCol ? named(*firstCol) : col::First,
                             "a pathway needs the ID of the element it starts from.");
            if (d.combinationSecondId < 0)
                problems.add(rec.line, secondCol ? named(*secondCol) : col::Second,
                             "a pathway needs the ID of the action it continues into.");
        } else {
            if (combinationCol && !trimmed(rec.cell(*combinationCol)).empty())
                problems.add(rec.line, named(*combinationCol),
                             "only a pathway combines or follows in sequence.");
            // An ID of 0 or more can only come from an existing Second column, so dereferencing it
            // is sound. The same holds for First below.
            if (d.combinationSecondId >= 0)
                problems.add(rec.line, named(*secondCol),
                             "only a pathway continues into a second element.");
            if (k == Kind::Current && d.predecessorId >= 0)
                problems.add(rec.line, named(*firstCol),
                             "the current situation follows no element.");
        }
        // Years are read in `yearColumns` order, which after matching is the project's column
        // order. A blank cell is reported and stored as 0.
        if (timeBased) {
            for (const std::size_t c : yearColumns)
                d.tippingTimeValues.push_back(
                    trimmed(rec.cell(c)).empty()
                        ? (problems.add(rec.line, named(c), "every element needs a tipping year."),
                           0)
                        : whole(rec, c, 0));
        } else {
            // The condition column exists here, or the check before the first throw would have
            // thrown.
            const auto c = column(col::TippingCondition);
            if (trimmed(rec.cell(*c)).empty())
                problems.add(rec.line, named(*c), "every element needs a tipping condition.");
            d.tippingPointValue = number(rec, c, 0.0);
        }
        bool colourGiven = false;
        if (colourCol && !trimmed(rec.cell(*colourCol)).empty()) {
            if (const auto colour = colourOf(trimmed(rec.cell(*colourCol)))) {
                d.myColor = *colour;
                colourGiven = true;
            } else {
                problems.add(rec.line, named(*colourCol),
                             "'" + rec.cell(*colourCol) +
                                 "' is not a colour: write it as #rrggbb, such as #1e5ac8.");
            }
        }
        // The current situation takes gray when no colour is given. It counts as given, so
        // applyElements proposes no colour for it.
        if (k == Kind::Current && !colourGiven) {
            d.myColor = colors::Gray;
            colourGiven = true;
        }
        d.initialCosts = number(rec, column(col::InitialCosts), 0.0);
        d.transferCosts = number(rec, column(col::TransferCosts), 0.0);
        d.recurrentCosts = number(rec, column(col::RecurrentCosts), 0.0);
        d.coBenefits = number(rec, column(col::CoBenefits), 0.0);
        d.score1 = whole(rec, column(col::Score1), 0);
        d.score2 = whole(rec, column(col::Score2), 0);
        d.score3 = whole(rec, column(col::Score3), 0);
        // Noted before reading, because a blank row cell also gives 0 and applyElements must know
        // to propose a row.
        const bool rowGiven = rowCol && !trimmed(rec.cell(*rowCol)).empty();
        d.yCoord = whole(rec, rowCol, 0);
        d.tweakX = whole(rec, column(col::MapShiftX), 0);
        d.tweakY = whole(rec, column(col::MapShiftY), 0);
        // Yes, true or 1 set dimmed; no, false, 0 or a blank leave it off. Anything else is
        // reported.
        if (const auto c = column(col::Dimmed)) {
            const std::string v = headerKey(rec.cell(*c));
            if (v == "yes" || v == "true" || v == "1")
                d.dimmed = true;
            else if (!v.empty() && v != "no" && v != "false" && v != "0")
                problems.add(rec.line, named(*c), "'" + rec.cell(*c) + "' is not yes or no.");
        }
        d.leadTime = whole(rec, column(col::LeadTime), 0);
        if (d.leadTime < 0 || d.leadTime > Element::MaxLeadTime)
            problems.add(rec.line, named(*column(col::LeadTime)),
                         "a lead time is a whole number of years from 0 to " +
                             std::to_string(Element::MaxLeadTime) + ".");
        // Only the first current row is taken. Later ones are reported with the first one's line,
        // found through its ID.
        if (k == Kind::Current) {
            if (sheet.currentId >= 0)
                problems.add(rec.line, named(kind),
                             "there is one current situation, in row " +
                                 std::to_string(lines[rowOfId[sheet.currentId]]) + ".");
            else
                sheet.currentId = d.id;
        }
        // These five vectors grow together, so index i refers to the same row in each.
        sheet.elements.push_back(std::move(d));
        sheet.colourProposed.push_back(!colourGiven);
        sheet.rowProposed.push_back(!rowGiven);
        kinds.push_back(k);
        lines.push_back(rec.line);
    }
    // Without captions, a pathway is named after the two it joins, as the pathway dialog does.
    if (!captionCol)
        for (std::size_t i = 0; i < sheet.elements.size(); ++i) {
            ElementData& d = sheet.elements[i];
            const auto first = rowOfId.find(d.predecessorId);
            const auto second = rowOfId.find(d.combinationSecondId);
            // Both linked IDs must belong to rows of the sheet. Otherwise the caption stays empty,
            // and the missing link is reported below.
            if (kinds[i] == Kind::Pathway && first != rowOfId.end() && second != rowOfId.end())
                d.caption = sheet.elements[first->second].caption + " + " +
                            sheet.elements[second->second].caption;
        }
    // Only asked when nothing else is wrong, since a misread kind could be why no row is current.
    if (sheet.currentId < 0 && problems.empty())
        problems.add("no row is the current situation (Kind \"" + std::string(CurrentKind) +
                     "\"); every project starts from one.");
    problems.throwIfAny();

    // Links: each to an element of the sheet, none in a circle.
    const std::size_t n = sheet.elements.size();
    const auto indexOf = [&](std::int32_t linked) -> std::optional<std::size_t> {
        const auto it = rowOfId.find(linked);
        return it == rowOfId.end() ? std::nullopt : std::optional(it->second);
    };
    // Every link must lead to a row of the sheet. A second link may lead neither to the current
    // situation nor to the same element as the first link.
    for (std::size_t i = 0; i < n; ++i) {
        const ElementData& d = sheet.elements[i];
        if (d.predecessorId >= 0 && !indexOf(d.predecessorId))
            problems.add(lines[i], named(*firstCol),
                         "there is no element with ID " + std::to_string(d.predecessorId) + ".");
        if (d.combinationSecondId >= 0) {
            const auto second = indexOf(d.combinationSecondId);
            if (!second)
                problems.add(lines[i], named(*secondCol),
                             "there is no element with ID " +
                                 std::to_string(d.combinationSecondId) + ".");
            else if (kinds[*second] == Kind::Current || d.combinationSecondId == d.predecessorId)
                problems.add(lines[i], named(*secondCol), addelement::NotAllowedReasonText);
        }
    }
    // Thrown here so that the circle search follows only links that reach rows of the sheet.
    problems.throwIfAny();
    // Each element has at most one link through `next`, and `walk` records which start first
    // reached each row (n for none). A walk that meets a row of its own start has closed a new
    // circle. One that meets a row of an earlier start joins a path already searched, so each
    // circle is reported once. For example, rows 0→1→2→1 report the circle 1 -> 2 -> 1.
    const auto findCircles = [&](auto next, std::size_t c) {
        std::vector<std::size_t> walk(n, n);
        for (std::size_t start = 0; start < n; ++start) {
            std::optional<std::size_t> walkAt = start;
            while (walkAt && walk[*walkAt] == n) {
                walk[*walkAt] = start;
                walkAt = next(sheet.elements[*walkAt]);
            }
            if (walkAt && walk[*walkAt] == start) {
                // The circle through `walkAt`: name its IDs in order.
                std::string path = std::to_string(sheet.elements[*walkAt].id);
                for (auto k = next(sheet.elements[*walkAt]); k && *k != *walkAt;
                     k = next(sheet.elements[*k]))
                    path += " -> " + std::to_string(sheet.elements[*k].id);
                problems.add(lines[*walkAt], named(c),
                             "the links run in a circle: " + path + " -> " +
                                 std::to_string(sheet.elements[*walkAt].id) + ".");
            }
        }
    };
    // First links and second links are searched separately; each kind alone must not form a
    // circle.
    if (firstCol)
        findCircles(
            [&](const ElementData& d) {
                return d.predecessorId >= 0 ? indexOf(d.predecessorId) : std::nullopt;
            },
            *firstCol);
    if (secondCol)
        findCircles(
            [&](const ElementData& d) {
                return d.combinationSecondId >= 0 ? indexOf(d.combinationSecondId) : std::nullopt;
            },
            *secondCol);
    problems.throwIfAny();
    return sheet;
}

// The order matters. Tipping-time columns are settled first, then the elements are replaced, then
// action colours are proposed. Pathway colours come after that, since they copy from their second
// element. Rows are proposed last.
void applyElements(Project& project, const ElementsSheet& sheet, bool newProject)
{
    ElementsList& list = project.elements();
    // Only a new project that still has a single column takes the sheet's first caption for it.
    if (newProject && list.pathwayType() == PathwayType::TimeBased && !sheet.timeColumns.empty() &&
        list.tippingTimeValuesCount() == 1) {
        // The column a new project starts with, and its scenario, take the sheet's caption.
        ScenarioTable& scenarios = project.scenarios();
        // A plain "Tipping year" header keeps the caption a new project gives.
        if (!sheet.timeColumns.front().empty()) {
            // The single scenario is renamed only when its name is still the column's caption, so
            // a differently named scenario stays.
            if (scenarios.scenarioCount() == 1 &&
                scenarios.scenarioName(0) == list.tippingTimeColumnCaptions(0))
                scenarios.setScenarioName(0, sheet.timeColumns.front());
            list.setTippingTimeColumnCaptions(0, sheet.timeColumns.front());
        }
    }
    if (newProject && list.pathwayType() == PathwayType::TimeBased) {
        // Adds columns until the project has as many as the sheet. A blank caption gets a proposed
        // name, and each new column also gets a scenario column.
        while (list.tippingTimeValuesCount() < static_cast<int>(sheet.timeColumns.size())) {
            const int c = list.tippingTimeValuesCount();
            std::string caption = sheet.timeColumns[static_cast<std::size_t>(c)];
            if (caption.empty())
                caption = timecolumns::proposedName(list);
            list.addTippingTimeColumns(1);
            list.setTippingTimeColumnCaptions(c, caption);
            project.scenarios().addColumnForNewTimeColumn(caption);
        }
    }
    // Elements are appended in sheet order with the IDs the sheet gives.
    list.clearElements();
    for (const ElementData& d : sheet.elements)
        list.insertElement(list.count(), d);
    list.setCurrentElementId(sheet.currentId);
    list.forgetIdsAsRead();

    // What the sheet leaves out, as the add dialogs would propose it, in row order.
    const std::int64_t graphHeight =
        project.graphics().graphHeightFor(list.pathwayType(), project.scenarios().scenarioCount());
    // The palette is asked anew for each action after the previous ones got their colours, so
    // successive actions take different colours. Black is used when none is left.
    for (int i = 0; i < list.count(); ++i) {
        Element& e = list.elements(i);
        if (!sheet.colourProposed[static_cast<std::size_t>(i)] || !e.isPrimaryElement())
            continue;
        e.setMyColor(firstUnusedPaletteColor(list).value_or(colors::Black));
    }
    // A pathway without a colour takes the colour of the element it continues into.
    for (int i = 0; i < list.count(); ++i) {
        Element& e = list.elements(i);
        if (!sheet.colourProposed[static_cast<std::size_t>(i)] || e.isPrimaryElement())
            continue;
        if (const Element* second = e.combinationSecondElement())
            e.setMyColor(second->myColor());
    }
    for (int i = 0; i < list.count(); ++i) {
        Element& e = list.elements(i);
        if (!sheet.rowProposed[static_cast<std::size_t>(i)])
            continue;
        // The current situation always goes to row 10; actions and pathways get the rows the add
        // dialogs would give them.
        if (e.id() == sheet.currentId)
            e.setYCoord(10);
        else
            e.setYCoord(e.isPrimaryElement() ? addelement::newActionRow(e, graphHeight)
                                             : addelement::newPathwayRow(e, graphHeight));
    }
    list.setIsDirty(true);
}

} // namespace vantrel::exchange
