// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project.h"

#include "monitoring/decisionpoints.h"
#include "project/atomicfile.h"
#include "project/projectsnapshot.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace vantrel {

namespace {

/// The last part of a path, as the notes of reading name the file.
std::string fileNameOf(const std::string& path)
{
    // Everything after the last '/', or the whole path when it has none.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The project file leaves out a cost column of the year -1, so it would vanish on reopening.
void checkCostColYear(std::int32_t year)
{
    if (year == -1)
        throw EditRefused("A cost column cannot be calculated for the year -1.");
}

} // namespace

// tm_year counts years from 1900; localtime_r fills a local struct, so no shared static result is
// involved.
std::int32_t currentCalendarYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// m_years is declared before m_elements and m_scenarios, and m_graphics before m_benefits. So each
// part handed to another is already constructed when it is taken; reordering the member
// declarations would break this.
Project::Project()
    : m_years(std::make_shared<ProjectYears>()), m_elements(m_years), m_scenarios(m_years),
      m_benefits(m_graphics)
{
    // -1 marks that there is no current situation yet.
    m_elements.setCurrentElementId(-1);
    clearDirtyFlags();
}

std::unique_ptr<Project> Project::newProject(PathwayType type,
                                             std::optional<std::int32_t> beginYear)
{
    // For a time-based project `newPathway` ignores the begin year and uses 0, so the
    // calendar-year default only matters for condition-based ones.
    auto project = std::make_unique<Project>();
    project->newPathway(type, beginYear.value_or(currentCalendarYear()));
    project->finishStartUp();
    return project;
}

std::unique_ptr<Project> Project::open(const std::string& path)
{
    // A file too large, unreadable or not a regular file fails here with readWholeFile's
    // FileError, before any parsing.
    const std::string bytes = readWholeFile(path, XmlDocument::MaxFileSize);
    return openBytes(bytes, path);
}

std::unique_ptr<Project> Project::openBytes(std::string_view bytes, const std::string& name)
{
    // If loading throws, the unique_ptr destroys the half-filled project, so no partly read
    // project reaches the caller.
    auto project = std::make_unique<Project>();
    project->loadPathway(bytes, name);
    project->finishStartUp();
    return project;
}

void Project::newPathway(PathwayType type, std::int32_t beginYear)
{
    // A time-based project starts with one tipping-time column and a companion scenario column
    // named by its caption, on a relative timeframe 0 to 100. A condition-based one runs from
    // `beginYear` to 2100.
    m_elements.setPathwayType(type);
    if (type == PathwayType::TimeBased) {
        m_elements.addTippingTimeColumns(1);
        m_scenarios.addColumnForNewTimeColumn(m_elements.tippingTimeColumnCaptions(0));
        // setBeginYear moves the end year to begin + 101, so the end year must be set after it or
        // it would be overwritten.
        setBeginYear(0);
        setEndYear(100);
    } else {
        setBeginYear(beginYear);
        setEndYear(2100);
    }
    Element& current =
        m_elements.addSimpleElement("Current Situation", colors::Gray, 10, 0, 0, nullptr, 0, 0);
    m_elements.setCurrentElementId(current.id());
    m_graphics.setMinTippingPointValue(0);
    m_graphics.setMaxTippingPointValue(100);
}

void Project::loadPathway(std::string_view bytes, const std::string& name)
{
    // Reset so that a file without a Version section reads as version 0; `finishStartUp` then
    // recomputes the map's Y coordinates.
    m_fileVersion = 0;
    const XmlDocument doc = XmlDocument::parse(bytes, name);
    // A document without any section of a project (a version mark alone says nothing) is some
    // other file; opening it as an empty project would let the next save destroy it.
    if (!ElementsList::pathwaysSection(doc) && !doc.topLevel("scenarios") &&
        !doc.topLevel("graphsettings") && !doc.topLevel("actionsgrid") && !doc.topLevel("benefits"))
        throw FileError("Cannot open file \"" + name + "\". It is not a Vantrel project.");
    ReadLog log(fileNameOf(name));
    if (const pugi::xml_node version = doc.topLevel("Version")) {
        log.setSection("Version");
        m_fileVersion = nodeFloat(version, 0.0, &log);
    }
    // Only the errors of these three readers are reworded as "Cannot read file"; errors from the
    // later sections reach the caller as thrown.
    try {
        m_elements.readFromXml(doc, &log);
        m_graphics.readFromXml(doc, &log);
        m_scenarios.readFromXml(doc, m_elements.pathwayType(), &log);
    } catch (const FileError& e) {
        throw FileError("Cannot read file \"" + name + "\". " + e.what());
    }
    if (readActionsGridSection(doc, m_elements, m_costCols, &log))
        m_actionGridIsDirty = true;
    m_benefits.readFromXml(doc, &log);
    readLeadTimesSection(doc, m_elements, &log);
    m_elements.forgetIdsAsRead();
    // Cleared so that the link problems below are not filed under the last section read.
    log.clearPlace();
    // Link problems are gathered only after every section is in, so links to elements read later
    // are not reported as leading nowhere.
    for (const std::string& problem : m_elements.linkProblems())
        log.note(problem);
    m_warnings = log.messages();
    // What reading set counts as the file's own state, not as an edit.
    clearDirtyFlags();
}

void Project::finishStartUp()
{
    // Dirty flags are cleared before the start-up settings below are applied.
    clearDirtyFlags();
    m_scenarios.setUpScenarioGridFinalPhase(m_elements.pathwayType());
    // These dimming values are applied after any reading, so every project, new or opened, starts
    // with them.
    m_graphics.setDimmedColor(rgb(232, 232, 232));
    m_graphics.setDimmedPercentage(80);
    m_graphics.setDimmedOption(1);
    // Files before version 1 get their Y coordinates computed from the elements and scenarios.
    if (m_fileVersion < 1)
        m_graphics.autoCalculateYCoordinates(m_elements, m_scenarios);
}

void Project::setEndYear(std::int32_t year)
{
    m_years->setEndYear(year);
    reshapeScenarios();
}

void Project::reshapeScenarios()
{
    // The grid is sized to the new timeframe first, then every series is derived again over it.
    m_scenarios.setUpScenarioGridFinalPhase(m_elements.pathwayType());
    // Cells past the last defined value that survive a shortening were interpolated towards a
    // value now gone; reopening the saved file would leave them empty.
    m_scenarios.rederiveSeries();
}

std::vector<ScenarioTable::DefinedValue> Project::valuesLostByTimeframe(std::int32_t begin,
                                                                        std::int32_t end) const
{
    return m_scenarios.definedValuesOutside(begin, end);
}

Project::TimeframeChange Project::setTimeframe(std::int32_t begin, std::int32_t end)
{
    // Checking first means a refusal leaves the project untouched.
    checkTimeframe(begin, end);
    // The old years and the values about to be dropped are captured before anything changes, which
    // is all `restoreTimeframe` needs.
    TimeframeChange change{beginYear(), endYear(), valuesLostByTimeframe(begin, end)};
    m_years->setBeginYear(begin);
    // The end year is set after the begin year because setting the begin year moves the end year.
    m_years->setEndYear(end);
    reshapeScenarios();
    // Marked dirty even when begin and end equal the current ones.
    m_scenarios.setScenarioIsDirty(true);
    return change;
}

void Project::checkTimeframe(std::int32_t begin, std::int32_t end) const
{
    // Only a begin year that actually differs needs the no-scenarios rule, so re-sending the same
    // begin year with scenarios present passes.
    if (begin != beginYear() && !canSetBeginYear())
        throw EditRefused("The begin year cannot change while the project holds scenarios.");
    if (begin < -ProjectYears::MaxAbsYear || begin > ProjectYears::MaxAbsYear)
        throw EditRefused("The begin year must lie between " +
                          std::to_string(-ProjectYears::MaxAbsYear) + " and " +
                          std::to_string(ProjectYears::MaxAbsYear) + ".");
    if (end <= begin)
        throw EditRefused("The end year must lie after the begin year.");
    // The difference is taken in 64 bits so extreme years cannot overflow. With begin 2000 the end
    // year may be at most 2000 + MaxYearSpan - 1.
    if (std::int64_t{end} - begin >= ProjectYears::MaxYearSpan)
        throw EditRefused("The timeframe cannot be longer than " +
                          std::to_string(ProjectYears::MaxYearSpan - 1) + " years.");
}

void Project::restoreTimeframe(const TimeframeChange& change)
{
    m_years->setBeginYear(change.beginYear);
    m_years->setEndYear(change.endYear);
    // The grid is first sized back to the old timeframe, then the dropped defined values are
    // written back, and only then are the series derived from them.
    m_scenarios.setUpScenarioGridFinalPhase(m_elements.pathwayType());
    for (const auto& v : change.dropped)
        m_scenarios.setValue(v.scenario, v.year, v.value, true);
    m_scenarios.rederiveSeries();
    m_scenarios.setScenarioIsDirty(true);
}

bool Project::canDeleteTimeColumn(int column) const
{
    // Unlike `checkDeleteTimeColumn`, this also refuses a column a cost column is based on.
    // `deleteTimeColumn` itself would remove such cost columns and record them.
    return m_elements.pathwayType() == PathwayType::TimeBased &&
           m_elements.tippingTimeValuesCount() > 1 && column >= 0 &&
           column < m_elements.tippingTimeValuesCount() &&
           std::none_of(m_costCols.begin(), m_costCols.end(),
                        [column](const CalculatedCostCol& c) { return c.timeColumn() == column; });
}

void Project::checkDeleteTimeColumn(int column) const
{
    if (m_elements.pathwayType() != PathwayType::TimeBased)
        throw EditRefused("Only a time-based project has tipping-time columns.");
    if (column < 0 || column >= m_elements.tippingTimeValuesCount())
        throw EditRefused("There is no tipping-time column " + std::to_string(column) + ".");
    if (m_elements.tippingTimeValuesCount() < 2)
        throw EditRefused("The last tipping-time column cannot be deleted.");
}

Project::TimeColumnDeletion Project::deleteTimeColumn(int column)
{
    checkDeleteTimeColumn(column);
    // Caption, colour and each element's value are read before the column is deleted, since they
    // are gone afterwards.
    TimeColumnDeletion d;
    d.column = column;
    d.caption = m_elements.tippingTimeColumnCaptions(column);
    d.color = m_elements.tippingTimeColumnColors(column);
    for (int i = 0; i < m_elements.count(); ++i)
        d.tippingYears.push_back(m_elements.elements(i).tippingTimeValue(column));
    // A column without a matching scenario column records no scenario, and restoring inserts none.
    if (column < m_scenarios.scenarioCount())
        d.scenario = m_scenarios.takeScenario(column);
    CalculatedCostColList kept;
    // Cost columns on the deleted column are recorded with their old list index, in ascending
    // order. Those on later columns move down one: on {0, 2, 3}, deleting 2 keeps {0, 2} and
    // records (1, the one on 2).
    for (std::size_t i = 0; i < m_costCols.size(); ++i) {
        CalculatedCostCol c = m_costCols[i];
        if (c.timeColumn() == column) {
            d.costCols.emplace_back(static_cast<int>(i), c);
            continue;
        }
        if (c.timeColumn() > column)
            c.setTimeColumn(c.timeColumn() - 1);
        kept.push_back(c);
    }
    // The flag is set only when the list really changed.
    if (kept != m_costCols) {
        m_costCols = std::move(kept);
        m_actionGridIsDirty = true;
    }
    m_elements.deleteTippingTimeColumn(column);
    return d;
}

void Project::restoreTimeColumn(const TimeColumnDeletion& d)
{
    // The new column is appended at the end and the clamp keeps `column` within the current count.
    // Restoring B at 1 into A,C gives A,C,_ then A,C,C, then A,B,C.
    m_elements.addTippingTimeColumns(1);
    const int last = m_elements.tippingTimeValuesCount() - 1;
    const int column = std::clamp(d.column, 0, last);
    // The new column is appended; move the later columns one place up to free `column`.
    for (int c = last; c > column; --c) {
        m_elements.setTippingTimeColumnCaptions(c, m_elements.tippingTimeColumnCaptions(c - 1));
        m_elements.setTippingTimeColumnColors(c, m_elements.tippingTimeColumnColors(c - 1));
    }
    m_elements.setTippingTimeColumnCaptions(column, d.caption);
    m_elements.setTippingTimeColumnColors(column, d.color);
    for (int i = 0; i < m_elements.count(); ++i) {
        Element& e = m_elements.elements(i);
        const int length = e.tippingTimeValuesLength();
        // Values are moved only within each element's own length, and a value is put back only
        // when the element has a recorded year and a slot at `column`.
        for (int c = std::min(last, length - 1); c > column; --c)
            e.setTippingTimeValue(c, e.tippingTimeValue(c - 1));
        if (column < length && static_cast<std::size_t>(i) < d.tippingYears.size())
            e.setTippingTimeValue(column, d.tippingYears[static_cast<std::size_t>(i)]);
    }
    if (d.scenario)
        m_scenarios.insertScenario(column, *d.scenario);
    // This undoes the renumbering done on delete before the removed cost columns are reinserted.
    for (auto& c : m_costCols)
        if (c.timeColumn() >= column)
            c.setTimeColumn(c.timeColumn() + 1);
    // Recorded indices ascend, so inserting in this order puts each cost column back at its old
    // position; the clamp keeps an index past the end valid.
    for (const auto& [index, c] : d.costCols) {
        const auto at = static_cast<std::size_t>(
            std::clamp<int>(index, 0, static_cast<int>(m_costCols.size())));
        m_costCols.insert(m_costCols.begin() + static_cast<std::ptrdiff_t>(at), c);
    }
    if (!d.costCols.empty())
        m_actionGridIsDirty = true;
}

void Project::checkTimeColumnLook(int column, const TimeColumnLook& look) const
{
    if (column < 0 || column >= m_elements.tippingTimeValuesCount())
        throw EditRefused("There is no tipping-time column " + std::to_string(column) + ".");
    // An empty caption, or one of spaces and tabs only, counts as blank.
    if (look.caption.find_first_not_of(" \t") == std::string::npos)
        throw EditRefused("A tipping-time column needs a name.");
}

Project::TimeColumnLook Project::setTimeColumnLook(int column, const TimeColumnLook& look)
{
    checkTimeColumnLook(column, look);
    // The returned look carries a scenario name only when the companion scenario was touched, so
    // undoing a recolour does not rename it.
    TimeColumnLook before{m_elements.tippingTimeColumnCaptions(column),
                          m_elements.tippingTimeColumnColors(column), std::nullopt};
    m_elements.setTippingTimeColumnCaptions(column, look.caption);
    m_elements.setTippingTimeColumnColors(column, look.color);
    // A rename reaches the companion scenario; a recolour leaves its name as the file has it.
    if (column < m_scenarios.scenarioCount() &&
        (look.scenarioName || look.caption != before.caption)) {
        before.scenarioName = m_scenarios.scenarioName(column);
        // A given scenario name wins; otherwise the new caption is used. The scenario is marked
        // dirty only when its name actually changes.
        const std::string& name = look.scenarioName ? *look.scenarioName : look.caption;
        if (name != *before.scenarioName) {
            m_scenarios.setScenarioName(column, name);
            m_scenarios.setScenarioIsDirty(true);
        }
    }
    // Captions and colours are saved with the elements, so the project now has something to save.
    if (before.caption != look.caption || before.color != look.color)
        m_elements.setIsDirty(true);
    return before;
}

std::string Project::toFileBytes() const
{
    // Through a snapshot, as an autosave writes it, so both give the same bytes. Taking the
    // bytes is not saving them: the project counts as saved only once `save` has put them on
    // disk, so no writer touches a dirty flag.
    return ProjectSnapshot(*this).fileBytes();
}

void Project::save(const std::string& path)
{
    // Neither step touches the flags, so a failure anywhere leaves them as they were.
    writeFileAtomically(path, toFileBytes());
    clearDirtyFlags();
    // A save killed in this folder earlier left its temporary file behind.
    const auto slash = path.find_last_of('/');
    // The folder is the part before the last '/': "." for a bare name, "/" for a file in the root
    // folder. The folder is not treated as the program's own.
    removeLeftoverTemporaryFiles(slash == std::string::npos ? "."
                                 : slash == 0               ? "/"
                                                            : path.substr(0, slash));
}

bool Project::isModified() const
{
    return m_elements.isDirty() || m_scenarios.scenarioIsDirty() || m_graphicsSettingIsDirty ||
           m_actionGridIsDirty || m_benefits.isDirty();
}

void Project::clearDirtyFlags()
{
    m_elements.setIsDirty(false);
    m_scenarios.setScenarioIsDirty(false);
    m_graphicsSettingIsDirty = false;
    m_actionGridIsDirty = false;
    m_benefits.setIsDirty(false);
}

void Project::markAllDirty()
{
    m_elements.setIsDirty(true);
    m_scenarios.setScenarioIsDirty(true);
    m_graphicsSettingIsDirty = true;
    m_actionGridIsDirty = true;
    m_benefits.setIsDirty(true);
}

// Only the year is checked here; the pathway type and the tipping-time column are checked by
// `checkCalculatedCostCol`.
void Project::addCalculatedCostCol(std::int32_t timeColumn, std::int32_t year)
{
    checkCostColYear(year);
    m_costCols.emplace_back(timeColumn, year);
    m_actionGridIsDirty = true;
}

void Project::checkCalculatedCostCol(const CalculatedCostCol& column) const
{
    if (m_elements.pathwayType() != PathwayType::TimeBased)
        throw EditRefused("Only a time-based project has calculated cost columns.");
    if (column.timeColumn() < 0 || column.timeColumn() >= m_elements.tippingTimeValuesCount())
        throw EditRefused("There is no tipping-time column " + std::to_string(column.timeColumn()) +
                          ".");
    checkCostColYear(column.year());
}

void Project::deleteCalculatedCostCol(int index)
{
    // An index naming no cost column is ignored and leaves the flag as it was.
    if (index < 0 || index >= static_cast<int>(m_costCols.size()))
        return;
    m_costCols.erase(m_costCols.begin() + index);
    m_actionGridIsDirty = true;
}

CalculatedCostCol Project::setCalculatedCostCol(int index, const CalculatedCostCol& column)
{
    if (index < 0 || index >= static_cast<int>(m_costCols.size()))
        throw std::out_of_range("no calculated cost column " + std::to_string(index));
    // The year is checked before the slot is touched, so a refusal changes nothing.
    checkCostColYear(column.year());
    CalculatedCostCol& slot = m_costCols[static_cast<std::size_t>(index)];
    const CalculatedCostCol before = slot;
    // The flag is set only for a real change; the old value is returned either way.
    if (!(slot == column)) {
        slot = column;
        m_actionGridIsDirty = true;
    }
    return before;
}

int timeColumnCount(const Project& project)
{
    return project.elements().pathwayType() == PathwayType::TimeBased
               ? project.elements().tippingTimeValuesCount()
               : project.scenarios().scenarioCount();
}

std::string timeColumnName(const Project& project, int column)
{
    const bool timeBased = project.elements().pathwayType() == PathwayType::TimeBased;
    const std::string& name = timeBased ? project.elements().tippingTimeColumnCaptions(column)
                                        : project.scenarios().scenarioName(column);
    if (!name.empty())
        return name;
    // The fallback uses the zero-based index as given: an empty caption of time-based column 3
    // gives "column 3".
    return (timeBased ? "column " : "scenario ") + std::to_string(column);
}

} // namespace vantrel
