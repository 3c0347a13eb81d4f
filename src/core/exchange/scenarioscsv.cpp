// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/scenarioscsv.h"

#include "csv/csvwriter.h"
#include "exchange/importproblems.h"
#include "map/palette.h"
#include "project/project.h"
#include "scenarios/scenariotablerows.h"

namespace vantrel::exchange {

// Year rows run from beginYear over yearRowCount rows, so with a begin of 2020 and three rows they
// are 2020, 2021 and 2022. The header starts with an empty cell above the year column.
std::string scenariosCsvBytes(const Project& project)
{
    const ScenarioTable& table = project.scenarios();
    TextRows rows{{""}};
    for (int s = 0; s < table.scenarioCount(); ++s)
        rows.front().push_back(table.scenarioName(s));
    for (int r = 0; r < table.yearRowCount(); ++r) {
        const std::int32_t year = table.beginYear() + r;
        std::vector<std::string> row{intToFileText(year)};
        for (int s = 0; s < table.scenarioCount(); ++s)
            row.push_back(table.definedValue(s, year) ? scenariotablerows::valueText(table, s, year)
                                                      : std::string());
        rows.push_back(std::move(row));
    }
    TextRows parameters = scenariotablerows::parameterRows(table);
    std::vector<std::string> colours{ColourLabel};
    for (int s = 0; s < table.scenarioCount(); ++s)
        colours.push_back(colourText(table.scenarioColor(s)));
    parameters.push_back(std::move(colours));
    return csvwriter::csvFile(rows) + csvwriter::csvLines(parameters);
}

ScenariosSheet readScenariosCsv(std::string_view bytes, const std::string& file,
                                std::optional<std::pair<std::int32_t, std::int32_t>> timeframe)
{
    // Problems are gathered and thrown in stages: first the header, then every row at once.
    const csvreader::Table table = parseCsv(bytes, file);
    Problems problems(file);
    if (table.records.empty()) {
        problems.add("The file holds no header row and no scenarios.");
        problems.throwIfAny();
    }
    const char sep = table.separator;
    // The parameter rows, and the colour row the sheet of entered values adds.
    const auto isLabel = [](const std::string& text) -> int {
        const std::string key = headerKey(text);
        for (int p = 0; p < ScenarioTable::ParameterCount; ++p)
            if (key == headerKey(scenariotablerows::ParameterLabels[p]))
                return p;
        return key == headerKey(ColourLabel) ? ScenarioTable::ParameterCount : -1;
    };
    // A project without scenarios writes a header of one empty cell, which reads as no row.
    static const csvreader::Record noHeader{};
    const std::string& opening = table.records.front().cell(0);
    // The first row is a header unless its first cell is a year or a label. A sheet with no header
    // uses an empty record, so width and count are 0 and any cell past the first column is a
    // problem.
    const bool headed = !cellWholeNumber(opening, sep, nullptr) && isLabel(opening) < 0;
    const csvreader::Record& header = headed ? table.records.front() : noHeader;
    ScenariosSheet sheet;
    // The header's last cells may be empty where a spreadsheet wrote blank columns.
    std::size_t width = header.cells.size();
    // Trailing empty header cells are dropped, but the year column is kept. For example, {"", "A",
    // "B", "", ""} gives width 3 and the names A and B.
    while (width > 1 && header.cells[width - 1].empty())
        --width;
    for (std::size_t c = 1; c < width; ++c) {
        // An empty name in the middle is still pushed, so that names stay aligned with their
        // columns.
        if (header.cells[c].empty())
            problems.add(header.line, "column " + std::to_string(c + 1),
                         "every scenario needs a name in the header row.");
        sheet.names.push_back(header.cells[c]);
    }
    if (headed && sheet.names.empty())
        problems.add(header.line, {},
                     "the header row names no scenario: a year column, then one column per "
                     "scenario.");
    // Stops before the rows, whose problems name columns by these names.
    problems.throwIfAny();
    const std::size_t count = sheet.names.size();
    sheet.parameters.assign(count, std::nullopt);

    // Once a parameter, colour or repeated-names row is seen, any later row that gives a year is
    // refused.
    bool parameterPart = false;
    std::optional<std::int32_t> lastYear;
    for (std::size_t r = headed ? 1 : 0; r < table.records.size(); ++r) {
        const csvreader::Record& rec = table.records[r];
        const std::string& first = rec.cell(0);
        // Only the first stray cell of a row is reported, to keep one problem per row.
        for (std::size_t c = std::max<std::size_t>(width, 1); c < rec.cells.size(); ++c)
            if (!rec.cells[c].empty()) {
                problems.add(rec.line, "column " + std::to_string(c + 1),
                             count == 0 ? "the header row names no scenario: a year column, then "
                                          "one column per scenario."
                                        : "the cell lies beyond the last scenario of the header "
                                          "row.");
                break;
            }
        if (const int p = isLabel(first); p == ScenarioTable::ParameterCount) {
            parameterPart = true;
            // Colours are sized only when a Colour row appears, so callers must check their size.
            // A later Colour row overwrites earlier cells.
            if (sheet.colours.empty())
                sheet.colours.assign(count, std::nullopt);
            for (std::size_t s = 0; s < count; ++s) {
                if (rec.cell(s + 1).empty())
                    continue;
                if (const auto colour = colourOf(rec.cell(s + 1)))
                    sheet.colours[s] = *colour;
                else
                    problems.add(rec.line, sheet.names[s],
                                 "'" + rec.cell(s + 1) +
                                     "' is not a colour: write it as #rrggbb, such as #1e5ac8.");
            }
            continue;
        } else if (p >= 0) {
            parameterPart = true;
            for (std::size_t s = 0; s < count; ++s) {
                if (rec.cell(s + 1).empty())
                    continue;
                std::string why;
                const auto v = cellNumber(rec.cell(s + 1), sep, &why);
                if (!v) {
                    problems.add(rec.line, sheet.names[s], why);
                    continue;
                }
                // A scenario's parameter set is created at its first given value. Parameters the
                // sheet leaves out keep what Parameters{} holds, and scenariosOf then takes this
                // whole set in place of the project's.
                if (!sheet.parameters[s])
                    sheet.parameters[s] = ScenarioTable::Parameters{};
                (*sheet.parameters[s])[static_cast<std::size_t>(p)] = roundToTwoDecimals(*v);
            }
            continue;
        }
        if (first.empty()) {
            // The names again, as the screen's export opens its parameter table; any other row
            // without a year is a mistake.
            std::vector<std::string> names(rec.cells.begin() + (rec.cells.empty() ? 0 : 1),
                                           rec.cells.end());
            while (!names.empty() && names.back().empty())
                names.pop_back();
            if (names == sheet.names) {
                parameterPart = true;
                continue;
            }
            problems.add(rec.line, header.cell(0).empty() ? "column 1" : header.cell(0),
                         "every row of values needs its year.");
            continue;
        }
        std::string why;
        const auto year = cellWholeNumber(first, sep, &why);
        // Once the parameter part has begun, a row's first cell can only be a label, so the
        // problem names it as an unknown parameter.
        if (!year || parameterPart) {
            problems.add(rec.line, header.cell(0).empty() ? "column 1" : header.cell(0),
                         parameterPart ? "'" + first +
                                             "' is not one of the parameters (\"Discount Rate "
                                             "[%]\" and the others)."
                                       : "'" + first + "' is not a year.");
            continue;
        }
        // A year outside the timeframe is reported, but the row is still read, so its cells get
        // checked too. The problems then throw at the end.
        if (timeframe && (*year < timeframe->first || *year > timeframe->second))
            problems.add(rec.line, header.cell(0).empty() ? "column 1" : header.cell(0),
                         "the year " + std::to_string(*year) + " lies outside the timeframe " +
                             std::to_string(timeframe->first) + " to " +
                             std::to_string(timeframe->second) + ".");
        // Years must rise strictly: 2030 after 2030 is a problem, as is 2025 after 2030.
        if (lastYear && *year <= *lastYear)
            problems.add(rec.line, header.cell(0).empty() ? "column 1" : header.cell(0),
                         "the years must rise from row to row; " + std::to_string(*year) +
                             " follows " + std::to_string(*lastYear) + ".");
        lastYear = *year;
        std::vector<std::optional<double>> row(count);
        for (std::size_t s = 0; s < count; ++s) {
            const std::string& cell = rec.cell(s + 1);
            // A blank or whitespace-only cell means no value for that scenario and year.
            if (cell.find_first_not_of(" \t") == std::string::npos)
                continue;
            std::string whyNot;
            row[s] = cellNumber(cell, sep, &whyNot);
            if (!row[s])
                problems.add(rec.line, sheet.names[s], whyNot);
        }
        sheet.years.push_back(*year);
        sheet.values.push_back(std::move(row));
    }
    problems.throwIfAny();
    return sheet;
}

std::vector<ScenarioTable::ScenarioData> scenariosOf(const Project& project,
                                                     const ScenariosSheet& sheet)
{
    // Each sheet name takes the first project scenario of the same name that is not yet taken. A
    // second copy of a name therefore counts as a new scenario.
    const ScenarioTable& table = project.scenarios();
    std::vector<ScenarioTable::ScenarioData> result;
    std::size_t nextColour = 0;
    std::vector<bool> taken(static_cast<std::size_t>(table.scenarioCount()), false);
    for (std::size_t s = 0; s < sheet.names.size(); ++s) {
        ScenarioTable::ScenarioData data;
        data.name = sheet.names[s];
        // A scenario the project has keeps its colour and, unless the sheet sets them, its
        // parameters.
        int same = -1;
        for (int k = 0; k < table.scenarioCount() && same < 0; ++k)
            if (!taken[static_cast<std::size_t>(k)] && table.scenarioName(k) == data.name)
                same = k;
        if (same >= 0) {
            taken[static_cast<std::size_t>(same)] = true;
            data.color = table.scenarioColor(same);
            for (int p = 0; p < ScenarioTable::ParameterCount; ++p)
                data.parameters[static_cast<std::size_t>(p)] =
                    table.parameter(same, static_cast<ScenarioTable::Parameter>(p));
        } else {
            // Only new scenarios advance the palette, so they take its colours in order, wrapping
            // round after the last.
            data.color = ColorBlindSafePalette[nextColour++ % ColorBlindSafePalette.size()].color;
        }
        // The sheet's parameters and colour, where given, override what the matched scenario had.
        if (sheet.parameters[s])
            data.parameters = *sheet.parameters[s];
        if (s < sheet.colours.size() && sheet.colours[s])
            data.color = *sheet.colours[s];
        data.cells.resize(static_cast<std::size_t>(table.yearRowCount()));
        for (std::size_t r = 0; r < sheet.years.size(); ++r) {
            const auto& v = sheet.values[r][s];
            // Computed in 64 bits so that the year minus the begin year cannot overflow. With a
            // begin of 2020, the year 2035 lands in row 15. Rows outside the table are skipped.
            const std::int64_t row = std::int64_t{sheet.years[r]} - table.beginYear();
            if (!v || row < 0 || row >= table.yearRowCount())
                continue;
            auto& cell = data.cells[static_cast<std::size_t>(row)];
            cell.value = roundToGeneralText(*v);
            cell.filled = true;
            cell.defined = true;
        }
        result.push_back(std::move(data));
    }
    return result;
}

void replaceScenarios(Project& project, std::vector<ScenarioTable::ScenarioData> scenarios)
{
    ScenarioTable& table = project.scenarios();
    // Scenarios are removed from the last one backward, so no index shifts while the table
    // empties.
    while (table.scenarioCount() > 0)
        table.takeScenario(table.scenarioCount() - 1);
    for (auto& data : scenarios) {
        const int index = table.scenarioCount();
        // Each scenario is appended at the current end, so the sheet's order becomes the table's
        // order.
        table.insertScenario(index, std::move(data));
        // As reading a file does: the gaps between entered values interpolated.
        table.interpolateScenario(index);
        table.setLastRowWithData(index, table.calculateLastRowWithData(index));
    }
    // Set once after all changes, so the table is marked changed even when the sheet held no
    // scenarios.
    table.setScenarioIsDirty(true);
}

} // namespace vantrel::exchange
