// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenariotable.h"

#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vantrel {

namespace {

// Node names of the scenario parameters, in the order of the `parameters` array, so index p of a
// scenario's parameters is written and read under the name at index p.
constexpr std::array<std::string_view, ScenarioTable::ParameterCount> kParameterNodes{
    "discountrate", "economicgrowthrate", "factorinitialcosts", "factortransfercosts",
    "factorrecurrentcosts"};

/// A number as the table shows a value it stores: general form, up to 15 significant digits.
std::string generalText(double value)
{
    // 64 characters hold any double in general form at 15 significant digits, so the conversion
    // always fits and `res.ptr` marks the end of the text.
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    return std::string(buf.data(), res.ptr);
}

// Drops spaces, tabs and line ends at both ends: "  1990 \r\n" gives "1990", and text of only
// whitespace gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

// A null `years` is replaced by a fresh ProjectYears, so `m_years` is never null. When a pointer
// is given, the timeframe is the one shared through it, and beginYear, endYear and yearCount read
// from it.
ScenarioTable::ScenarioTable(std::shared_ptr<ProjectYears> years)
    : m_years(years ? std::move(years) : std::make_shared<ProjectYears>())
{
}

// Every accessor goes through this lookup, so an index out of range reads as a default (empty
// name, no colour, 0) and makes a setter do nothing.
const ScenarioTable::Scenario* ScenarioTable::scenario(int index) const
{
    if (index < 0 || index >= scenarioCount())
        return nullptr;
    return &m_scenarios[static_cast<std::size_t>(index)];
}

ScenarioTable::Scenario* ScenarioTable::scenario(int index)
{
    if (index < 0 || index >= scenarioCount())
        return nullptr;
    return &m_scenarios[static_cast<std::size_t>(index)];
}

// A static empty string keeps the returned reference valid when the index names no scenario.
const std::string& ScenarioTable::scenarioName(int index) const
{
    static const std::string empty;
    const Scenario* s = scenario(index);
    return s ? s->name : empty;
}

void ScenarioTable::setScenarioName(int index, const std::string& name)
{
    if (Scenario* s = scenario(index))
        s->name = name;
}

Color ScenarioTable::scenarioColor(int index) const
{
    const Scenario* s = scenario(index);
    return s ? s->color : colors::None;
}

void ScenarioTable::setScenarioColor(int index, Color color)
{
    if (Scenario* s = scenario(index))
        s->color = color;
}

double ScenarioTable::parameter(int index, Parameter which) const
{
    const Scenario* s = scenario(index);
    return s ? s->parameters[static_cast<int>(which)] : 0.0;
}

void ScenarioTable::setParameter(int index, Parameter which, double percent)
{
    Scenario* s = scenario(index);
    if (!s)
        return;
    // The value is rounded before the comparison, so setting 5.001 where 5.00 is stored changes
    // nothing and leaves the table clean.
    const double stored = roundToTwoDecimals(percent);
    double& slot = s->parameters[static_cast<int>(which)];
    if (stored == slot)
        return;
    slot = stored;
    m_scenarioIsDirty = true;
}

int ScenarioTable::lastRowWithData(int index) const
{
    const Scenario* s = scenario(index);
    return s ? s->lastRowWithData : 0;
}

void ScenarioTable::setLastRowWithData(int index, int row)
{
    if (Scenario* s = scenario(index))
        s->lastRowWithData = std::clamp(row, 0, m_rowCount);
}

int ScenarioTable::calculateLastRowWithData(int index) const
{
    const Scenario* s = scenario(index);
    if (!s)
        return 0;
    // Scans from the end for the last filled cell, entered or interpolated, and returns its
    // 1-based row. With filled cells at indexes 0 and 4 it returns 5; with none it returns 0.
    for (int r = static_cast<int>(s->cells.size()); r >= 1; --r)
        if (s->cells[static_cast<std::size_t>(r - 1)].filled)
            return r;
    return 0;
}

int ScenarioTable::rowOfYear(std::int32_t year) const
{
    // Rows are 1-based and 0 means "outside". The 64-bit sum keeps year - beginYear from
    // overflowing near the year limits. With begin 2010, year 2012 is row 3.
    const std::int64_t row = std::int64_t{year} - beginYear() + 1;
    if (row < 1 || row > m_rowCount)
        return 0;
    return static_cast<int>(row);
}

double ScenarioTable::rowValue(const Scenario& s, int row) const
{
    // Row 0 or an unfilled cell reads as 0.0. scenarioValue and yearOfValue rely on this.
    if (row < 1 || row > static_cast<int>(s.cells.size()))
        return 0.0;
    const Cell& c = s.cells[static_cast<std::size_t>(row - 1)];
    return c.filled ? c.value : 0.0;
}

std::optional<double> ScenarioTable::cellValue(int index, std::int32_t year) const
{
    const Scenario* s = scenario(index);
    const int row = rowOfYear(year);
    // nullopt for a bad index, a year outside the timeframe or an empty cell. An interpolated cell
    // counts as filled, so it gives its value here.
    if (!s || row == 0 || !s->cells[static_cast<std::size_t>(row - 1)].filled)
        return std::nullopt;
    return s->cells[static_cast<std::size_t>(row - 1)].value;
}

bool ScenarioTable::definedValue(int index, std::int32_t year) const
{
    const Scenario* s = scenario(index);
    const int row = rowOfYear(year);
    // True only for a value that was entered. An interpolated cell is filled but not defined.
    return s && row != 0 && s->cells[static_cast<std::size_t>(row - 1)].defined;
}

bool ScenarioTable::scenarioValueAvailable(std::int32_t year, int index) const
{
    return cellValue(index, year).has_value();
}

double ScenarioTable::scenarioValue(std::int32_t year, int index) const
{
    const Scenario* s = scenario(index);
    if (!s)
        return 0.0;
    // Years at or before the begin year take row 1's value. Years at or after the last filled row
    // take that row's value, so the series stays flat past its data. With begin 2010 and last row
    // 5, year 2020 reads the value of 2014.
    if (year <= beginYear())
        return rowValue(*s, 1);
    const int last = s->lastRowWithData;
    // With no filled row, `last` is 0 and lastYear is the year before begin. So any later year
    // reads row 0, which is 0.0.
    const std::int64_t lastYear = std::int64_t{beginYear()} + last - 1;
    if (lastYear <= year)
        return rowValue(*s, last);
    return rowValue(*s, rowOfYear(year));
}

bool ScenarioTable::reachesValue(double value, int index) const
{
    if (!scenario(index))
        return false;
    // The same direction rule as `yearOfValue`: a flat series counts as falling.
    const double vBegin = scenarioValue(beginYear(), index);
    const double vEnd = scenarioValue(endYear(), index);
    // The sign turns a falling series into a rising one, so one comparison serves both. Falling
    // from 3 to 1 with value 2: -3 >= -2 fails, -1 >= -2 holds, and the value is reached.
    const double sign = vBegin < vEnd ? 1.0 : -1.0;
    return sign * vBegin >= sign * value || sign * vEnd >= sign * value;
}

double ScenarioTable::yearOfValue(double value, int index) const
{
    const Scenario* s = scenario(index);
    if (!s)
        return beginYear();
    const double vBegin = scenarioValue(beginYear(), index);
    const double vEnd = scenarioValue(endYear(), index);
    // Values are multiplied by `sign`, so the search always looks for the first row at or above x
    // in a rising series. Equal begin and end values count as falling.
    const double sign = vBegin < vEnd ? 1.0 : -1.0;
    const double x = sign * value;
    // A value already reached at the begin year gives the begin year. One the end value does not
    // pass, equal included, gives the end year.
    if (sign * vBegin >= x)
        return beginYear();
    if (sign * vEnd <= x)
        return endYear();
    double lowerYear = beginYear();
    double lowerValue = sign * vBegin;
    const int rows = static_cast<int>(s->cells.size());
    // Walks the rows, keeping the last row below x, and stops at the first row at or above x.
    for (int r = 1; r <= rows; ++r) {
        const double y = static_cast<double>(beginYear()) + r - 1;
        const double v = sign * rowValue(*s, r);
        if (v == x)
            return y;
        if (v < x) {
            lowerYear = y;
            lowerValue = v;
            continue;
        }
        // Linear interpolation between the last row below and the first row above. Rising 2010:
        // 10, 2011: 20, value 15: 2010 + (15 - 10) / (20 - 10) × 1 = 2010.5.
        return lowerYear + (x - lowerValue) / (v - lowerValue) * (y - lowerYear);
    }
    return endYear();
}

std::int32_t ScenarioTable::tippingYear(double value, int scenario) const
{
    // Rounds half to even: 2010.5 gives 2010, 2011.5 gives 2012.
    return roundHalfEven(yearOfValue(value, scenario));
}

// Returns false when there is no such scenario or the year lies outside the timeframe. It leaves
// lastRowWithData, the interpolation and the dirty flag as they are, for the caller to settle.
bool ScenarioTable::setValue(int index, std::int32_t year, double value, bool defined)
{
    Scenario* s = scenario(index);
    const int row = rowOfYear(year);
    if (!s || row == 0)
        return false;
    Cell& c = s->cells[static_cast<std::size_t>(row - 1)];
    c.value = roundToGeneralText(value);
    c.filled = true;
    c.defined = defined;
    return true;
}

void ScenarioTable::clearValue(int index, std::int32_t year)
{
    Scenario* s = scenario(index);
    const int row = rowOfYear(year);
    if (!s || row == 0)
        return;
    // A default Cell is unfilled and undefined, so the row reads as empty everywhere.
    s->cells[static_cast<std::size_t>(row - 1)] = Cell{};
}

// Fills each gap between two filled rows by straight-line interpolation and marks those cells as
// not defined. Rows before the first filled row and after the last one stay empty. Filled rows 1 =
// 10 and 4 = 40 give row 2 = 20 and row 3 = 30.
void ScenarioTable::interpolateScenario(int index)
{
    Scenario* s = scenario(index);
    if (!s)
        return;
    auto& cells = s->cells;
    const std::size_t n = cells.size();
    std::size_t a = 0;
    while (a < n && !cells[a].filled)
        ++a;
    // a: a filled row; find the gap after it and the next filled row beyond the gap.
    while (a < n) {
        // Moves `a` to the last row of a run of filled rows, the row just before the gap.
        while (a + 1 < n && cells[a + 1].filled)
            ++a;
        std::size_t b = a + 1;
        while (b < n && !cells[b].filled)
            ++b;
        // No filled row after the gap: the trailing rows stay empty and the scan ends.
        if (b >= n)
            break;
        const double va = cells[a].value;
        const double vb = cells[b].value;
        const double span = static_cast<double>(b - a);
        for (std::size_t r = a + 1; r < b; ++r) {
            cells[r].value = roundToGeneralText(va + (vb - va) * static_cast<double>(r - a) / span);
            cells[r].filled = true;
            cells[r].defined = false;
        }
        // The row that closed this gap opens the search for the next one.
        a = b;
    }
}

int ScenarioTable::addScenario(const std::string& name, Color color)
{
    Scenario s;
    s.name = name;
    s.color = color;
    // The new scenario has one empty cell per row of the current timeframe. Its last row with data
    // keeps the Scenario default.
    s.cells.resize(static_cast<std::size_t>(m_rowCount));
    m_scenarios.push_back(std::move(s));
    m_scenarioIsDirty = true;
    return scenarioCount() - 1;
}

void ScenarioTable::deleteScenario(int index)
{
    if (!scenario(index))
        return;
    m_scenarios.erase(m_scenarios.begin() + index);
    m_scenarioIsDirty = true;
}

// Like addScenario with a black colour, for a new time column. It returns no index; the new
// scenario is the last one.
void ScenarioTable::addColumnForNewTimeColumn(const std::string& scenarioName)
{
    Scenario s;
    s.name = scenarioName;
    s.color = colors::Black;
    s.cells.resize(static_cast<std::size_t>(m_rowCount));
    m_scenarios.push_back(std::move(s));
    m_scenarioIsDirty = true;
}

// On the first bad row, `problem` gets that row's 0-based index and a message naming it 1-based,
// and the result is empty. Rows with a blank value are skipped even when they have a year.
// Accepted rows keep list order, duplicates included.
std::vector<ScenarioTable::ParsedValue>
ScenarioTable::parseValueList(const ScenarioValueList& values,
                              std::optional<ValueListProblem>& problem) const
{
    std::vector<ParsedValue> parsed;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string_view yearText = trimmed(values[i].year);
        const std::string_view valueText = trimmed(values[i].value);
        // A year without a value holds nothing to keep, like the begin-year row left blank.
        if (valueText.empty())
            continue;
        const std::string row = "Row " + std::to_string(i + 1) + " of the value list: ";
        const auto refuse = [&](std::string why) {
            problem = ValueListProblem{static_cast<int>(i), row + why};
            return std::vector<ParsedValue>{};
        };
        if (yearText.empty())
            return refuse("the value \"" + std::string(valueText) + "\" has no year.");
        const auto year = parseFileInt(yearText);
        if (!year)
            return refuse("the year \"" + std::string(yearText) + "\" is not a whole number.");
        const double value =
            fileTextToFloatDef(valueText, std::numeric_limits<double>::quiet_NaN());
        if (std::isnan(value))
            return refuse("the value \"" + std::string(valueText) + "\" is not a number.");
        const int r = rowOfYear(*year);
        // A year outside the timeframe would be dropped, and its value with it.
        if (r == 0)
            return refuse("the year " + std::to_string(*year) + " lies outside the timeframe " +
                          std::to_string(beginYear()) + " to " + std::to_string(endYear()) + ".");
        parsed.push_back({r, value});
    }
    return parsed;
}

// The throwing form: a refused list becomes an EditRefused carrying the message.
std::vector<ScenarioTable::ParsedValue>
ScenarioTable::parseValueList(const ScenarioValueList& values) const
{
    std::optional<ValueListProblem> problem;
    auto parsed = parseValueList(values, problem);
    if (problem)
        throw EditRefused(problem->message);
    return parsed;
}

// Checks a list without changing the table.
std::optional<ScenarioTable::ValueListProblem>
ScenarioTable::valueListProblem(const ScenarioValueList& values) const
{
    std::optional<ValueListProblem> problem;
    parseValueList(values, problem);
    return problem;
}

// Applies the edit to a copy and compares name, colour, rounded parameters and only the entered
// cells. Interpolated cells that differ do not count as a change. A refused list or a bad index
// gives false.
bool ScenarioTable::editChangesNothing(int index, const ScenarioSettings& settings,
                                       const ScenarioValueList& values) const
{
    const Scenario* s = scenario(index);
    std::optional<ValueListProblem> problem;
    const auto parsed = parseValueList(values, problem);
    if (!s || problem)
        return false;
    Scenario edited = *s;
    applySettings(edited, settings);
    applyValues(edited, parsed);
    if (edited.name != s->name || edited.color != s->color || edited.parameters != s->parameters)
        return false;
    for (std::size_t r = 0; r < s->cells.size(); ++r) {
        const Cell& a = s->cells[r];
        const Cell& b = edited.cells[r];
        if ((a.filled && a.defined) != (b.filled && b.defined) ||
            (a.filled && a.defined && a.value != b.value))
            return false;
    }
    return true;
}

void ScenarioTable::applyValues(Scenario& s, const std::vector<ParsedValue>& values) const
{
    // All cells are cleared first, so a row the list leaves out becomes empty. The rows come from
    // parseValueList and lie in 1..m_rowCount.
    s.cells.assign(static_cast<std::size_t>(m_rowCount), Cell{});
    // Rows in list order, so the last row naming a year wins.
    for (const ParsedValue& v : values)
        s.cells[static_cast<std::size_t>(v.row - 1)] =
            Cell{roundToGeneralText(v.value), true, true};
}

void ScenarioTable::applySettings(Scenario& s, const ScenarioSettings& settings) const
{
    s.name = settings.name;
    s.color = settings.color;
    // Parameters are rounded to two decimals, as setParameter rounds them.
    for (std::size_t p = 0; p < s.parameters.size(); ++p)
        s.parameters[p] = roundToTwoDecimals(settings.parameters[p]);
}

void ScenarioTable::takeValueList(int index, const ScenarioValueList& values)
{
    Scenario* s = scenario(index);
    if (!s)
        throw std::out_of_range("no scenario " + std::to_string(index));
    // Parsing comes before any change, so a refused list throws and leaves the scenario as it was.
    const auto parsed = parseValueList(values);
    applyValues(*s, parsed);
    // Interpolation has to follow applyValues, which cleared every cell. The last row is counted
    // only after the cells are final.
    interpolateScenario(index);
    s->lastRowWithData = calculateLastRowWithData(index);
    m_scenarioIsDirty = true;
}

ScenarioValueList ScenarioTable::valueList(int index) const
{
    ScenarioValueList list;
    const Scenario* s = scenario(index);
    if (!s)
        return list;
    // Gives only entered values, in row order, as year text and general-form value text: the same
    // shape parseValueList reads back.
    for (std::size_t r = 0; r < s->cells.size(); ++r) {
        const Cell& c = s->cells[r];
        if (c.filled && c.defined)
            list.push_back({intToFileText(std::int64_t{beginYear()} + static_cast<std::int64_t>(r)),
                            generalText(c.value)});
    }
    return list;
}

ScenarioValueList ScenarioTable::newValueList() const
{
    // One row at the begin year, holding the first scenario's begin value, or 0 when there are no
    // scenarios.
    const double year0 = scenarioCount() == 0 ? 0.0 : scenarioValue(beginYear(), 0);
    return {{intToFileText(beginYear()), generalText(year0)}};
}

int ScenarioTable::addScenario(const ScenarioSettings& settings, const ScenarioValueList& values)
{
    // Parsing first means a refused list adds no scenario.
    const auto parsed = parseValueList(values);
    Scenario s;
    applySettings(s, settings);
    applyValues(s, parsed);
    m_scenarios.push_back(std::move(s));
    const int index = scenarioCount() - 1;
    interpolateScenario(index);
    m_scenarios.back().lastRowWithData = calculateLastRowWithData(index);
    m_scenarioIsDirty = true;
    return index;
}

ScenarioTable::ScenarioData ScenarioTable::editScenario(int index, const ScenarioSettings& settings,
                                                        const ScenarioValueList& values)
{
    Scenario* s = scenario(index);
    if (!s)
        throw std::out_of_range("no scenario " + std::to_string(index));
    const auto parsed = parseValueList(values);
    // The state before the edit is returned so replaceScenario can put it back.
    ScenarioData before = *s;
    applySettings(*s, settings);
    applyValues(*s, parsed);
    interpolateScenario(index);
    s->lastRowWithData = calculateLastRowWithData(index);
    m_scenarioIsDirty = true;
    return before;
}

ScenarioTable::ScenarioSettings ScenarioTable::settings(int index) const
{
    const Scenario* s = scenario(index);
    if (!s)
        return {};
    return {s->name, s->color, s->parameters};
}

ScenarioTable::ScenarioData ScenarioTable::replaceScenario(int index, ScenarioData data)
{
    Scenario* s = scenario(index);
    if (!s)
        throw std::out_of_range("no scenario " + std::to_string(index));
    // Swaps in `data` and returns the previous state, so calling again with the result undoes the
    // change.
    std::swap(*s, data);
    // Data made under another timeframe is cut or padded to the current row count. Only then is
    // its last row counted again.
    if (s->cells.size() != static_cast<std::size_t>(m_rowCount)) {
        s->cells.resize(static_cast<std::size_t>(m_rowCount));
        s->lastRowWithData = calculateLastRowWithData(index);
    }
    m_scenarioIsDirty = true;
    return data;
}

ScenarioTable::ScenarioData ScenarioTable::takeScenario(int index)
{
    Scenario* s = scenario(index);
    if (!s)
        throw std::out_of_range("no scenario " + std::to_string(index));
    // The scenario is moved out before erasing, so insertScenario can put it back at the same
    // index.
    ScenarioData data = std::move(*s);
    m_scenarios.erase(m_scenarios.begin() + index);
    m_scenarioIsDirty = true;
    return data;
}

void ScenarioTable::insertScenario(int index, ScenarioData data)
{
    // An index out of range is clamped, so the scenario goes first or last.
    index = std::clamp(index, 0, scenarioCount());
    const bool reshaped = data.cells.size() != static_cast<std::size_t>(m_rowCount);
    data.cells.resize(static_cast<std::size_t>(m_rowCount));
    m_scenarios.insert(m_scenarios.begin() + index, std::move(data));
    if (reshaped)
        m_scenarios[static_cast<std::size_t>(index)].lastRowWithData =
            calculateLastRowWithData(index);
    m_scenarioIsDirty = true;
}

// Lists every entered value whose year falls outside begin..end, the values a timeframe of begin
// to end would not hold. Years are computed in 64 bits from each row's offset.
std::vector<ScenarioTable::DefinedValue> ScenarioTable::definedValuesOutside(std::int32_t begin,
                                                                             std::int32_t end) const
{
    std::vector<DefinedValue> outside;
    for (int i = 0; i < scenarioCount(); ++i) {
        const auto& cells = m_scenarios[static_cast<std::size_t>(i)].cells;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            const std::int64_t year = std::int64_t{beginYear()} + static_cast<std::int64_t>(r);
            if (cells[r].filled && cells[r].defined && (year < begin || year > end))
                outside.push_back({i, static_cast<std::int32_t>(year), cells[r].value});
        }
    }
    return outside;
}

// Keeps the entered values, empties every other cell, then interpolates and counts the last row
// again.
void ScenarioTable::rederiveSeries()
{
    for (int i = 0; i < scenarioCount(); ++i) {
        Scenario& s = m_scenarios[static_cast<std::size_t>(i)];
        // Only defined values are saved; whatever else a cell holds is rebuilt from them.
        for (Cell& c : s.cells)
            if (!c.defined)
                c = Cell{};
        interpolateScenario(i);
        s.lastRowWithData = calculateLastRowWithData(i);
    }
}

void ScenarioTable::setupScenariosGrid()
{
    m_scenarios.clear();
}

void ScenarioTable::resizeRows(int rows)
{
    // A negative count becomes 0. Existing cells keep their index, so a row stays tied to its
    // offset from the begin year, and the last row is cut to the new count.
    m_rowCount = std::max(0, rows);
    for (auto& s : m_scenarios) {
        s.cells.resize(static_cast<std::size_t>(m_rowCount));
        s.lastRowWithData = std::min(s.lastRowWithData, m_rowCount);
    }
}

void ScenarioTable::setUpScenarioGridFinalPhase(PathwayType type)
{
    // A time-based project keeps no rows of values.
    resizeRows(type == PathwayType::ConditionBased ? m_years->yearCount() : 0);
}

void ScenarioTable::writeToXml(XmlWriter& xml) const
{
    xml.startElement("scenarios");
    xml.textElement("beginyear", intToFileText(beginYear()));
    xml.textElement("endyear", intToFileText(endYear()));
    for (const Scenario& s : m_scenarios) {
        xml.startElement("scenario");
        xml.textElement("caption", s.name);
        xml.textElement("color", colorToString(s.color));
        // The parameter node names follow kParameterNodes, in parameter order.
        for (int p = 0; p < ParameterCount; ++p)
            xml.textElement(kParameterNodes[static_cast<std::size_t>(p)],
                            floatToFileText(s.parameters[p]));
        // Only rows the timeframe holds are written, and only entered values, each under "year"
        // followed by its year.
        const int rows = std::min(static_cast<int>(s.cells.size()), m_years->yearCount());
        for (int r = 1; r <= rows; ++r) {
            const Cell& c = s.cells[static_cast<std::size_t>(r - 1)];
            if (c.filled && c.defined)
                xml.textElement("year" + std::to_string(std::int64_t{beginYear()} + r - 1),
                                floatToFileText(c.value));
        }
        xml.endElement();
    }
    xml.endElement();
}

void ScenarioTable::readFromXml(const XmlDocument& xml, PathwayType type, ReadLog* log)
{
    // With no scenarios section, the table is left as it was.
    const pugi::xml_node section = xml.topLevel("scenarios");
    if (!section)
        return;
    if (log)
        log->setSection("scenarios");
    static constexpr std::array<std::string_view, 2> yearNames{"beginyear", "endyear"};
    const auto yearNodes = firstChildren(section, yearNames);
    // A missing begin year defaults to 2010 in a condition-based project and 0 otherwise.
    const std::int32_t beginDefault = type == PathwayType::ConditionBased ? 2010 : 0;
    const auto begin = nodeInt(yearNodes[0], beginDefault, log);
    bool kept = m_years->setBeginYear(begin);
    // The default end is 100 years after the begin year as ProjectYears kept it, which may differ
    // from the one read.
    const std::int64_t endDefault = std::int64_t{m_years->beginYear()} + 100;
    const std::int64_t end = nodeInt(yearNodes[1], static_cast<std::int32_t>(endDefault), log);
    const auto endClamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(end, -ProjectYears::MaxAbsYear, ProjectYears::MaxAbsYear));
    // `kept` turns false when ProjectYears changes either year or the clamp changes the end year.
    // That is when the note below is logged.
    kept = m_years->setEndYear(endClamped) && endClamped == end && kept;
    if (!kept && log)
        log->note("The scenario timeframe " + std::to_string(begin) + " to " + std::to_string(end) +
                  " was limited to " + std::to_string(beginYear()) + " to " +
                  std::to_string(endYear()) + ".");

    // All scenarios are dropped before reading, and rows are set to the new timeframe.
    setupScenariosGrid();
    m_rowCount = m_years->yearCount();

    static constexpr std::array<std::string_view, 2 + ParameterCount> scenarioNames{
        "caption",          "color",
        kParameterNodes[0], kParameterNodes[1],
        kParameterNodes[2], kParameterNodes[3],
        kParameterNodes[4]};
    // Caps the scenario count so scenarios × rows stays within MaxScenarioCells, and never above
    // one million. With no rows the divisor is 1.
    const std::size_t maxScenarios = std::min<std::size_t>(
        1'000'000, XmlDocument::MaxScenarioCells /
                       std::max<std::size_t>(1, static_cast<std::size_t>(m_rowCount)));
    for (pugi::xml_node node = section.child("scenario"); node;
         node = node.next_sibling("scenario")) {
        if (m_scenarios.size() >= maxScenarios)
            throw FileError("The file holds more than " + std::to_string(maxScenarios) +
                            " scenarios over " + std::to_string(m_rowCount) +
                            " years, more than Vantrel can keep in memory.");
        Scenario s;
        const auto c = firstChildren(node, scenarioNames);
        if (log)
            log->setScenario(scenarioCount(), &s.name);
        readText(s.name, nodeText(c[0]), log, "caption");
        if (c[1])
            s.color = readColor(nodeText(c[1]), log, "color");
        for (int p = 0; p < ParameterCount; ++p)
            if (c[static_cast<std::size_t>(2 + p)])
                s.parameters[p] =
                    roundToTwoDecimals(nodeFloat(c[static_cast<std::size_t>(2 + p)], 0.0, log));
        s.cells.resize(static_cast<std::size_t>(m_rowCount));
        std::vector<std::int64_t> outside;
        // Years outside the timeframe are collected in `outside` instead of being placed in a row.
        const auto years = numberedChildren(node, "year", beginYear(), s.cells.size(), &outside);
        // A value the timeframe does not hold would be gone with the next save: each is said.
        if (log)
            for (std::int64_t year : outside)
                log->note("year" + std::to_string(year) + ": the year lies outside the timeframe " +
                          std::to_string(beginYear()) + " to " + std::to_string(endYear()) +
                          "; its value is left out.");
        for (std::size_t r = 0; r < years.size(); ++r) {
            if (!years[r])
                continue;
            // Each value found is stored as entered. Rows without a year node stay empty until
            // interpolation.
            s.cells[r].value = roundToGeneralText(nodeFloat(years[r], 0.0, log));
            s.cells[r].filled = true;
            s.cells[r].defined = true;
        }
        m_scenarios.push_back(std::move(s));
        interpolateScenario(scenarioCount() - 1);
    }
    // The table now matches the file, so it starts clean.
    m_scenarioIsDirty = false;
    // The last rows are counted once every scenario is read and interpolated.
    for (int i = 0; i < scenarioCount(); ++i)
        m_scenarios[static_cast<std::size_t>(i)].lastRowWithData = calculateLastRowWithData(i);
}

} // namespace vantrel
