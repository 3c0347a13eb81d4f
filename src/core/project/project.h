// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "actions/calculatedcostcol.h"
#include "costs/benefitcurve.h"
#include "map/pathwaygraphics.h"
#include "model/elementslist.h"
#include "model/projectyears.h"
#include "scenarios/scenariotable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

/// One open project: the elements, the scenarios, the map settings, the calculated cost columns
/// and the benefit curve, with the shared timeframe, the file version and the five dirty flags.
/// A project is created by `newProject` or `open` in the state the program reaches at the end of
/// its start-up; it is not copyable or movable because its parts refer to each other.
class Project {
public:
    /// The state right before a project is chosen: empty list without current situation, map and
    /// benefit-curve defaults, no scenarios, no calculated cost columns.
    Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    /// An empty project of the given type as the program starts it. `beginYear` replaces the
    /// current calendar year of a condition-based project.
    static std::unique_ptr<Project> newProject(PathwayType type,
                                               std::optional<std::int32_t> beginYear = {});
    /// Opens a project file. Throws FileError (cannot open or not well-formed) or ConversionError
    /// (a colour text that is not a colour); nothing is kept of a file that failed.
    static std::unique_ptr<Project> open(const std::string& path);
    /// As `open`, from bytes already in memory; `name` is used in messages.
    static std::unique_ptr<Project> openBytes(std::string_view bytes, const std::string& name);

    /// The whole project as file bytes, sections in their fixed order; the dirty flags stay.
    std::string toFileBytes() const;
    /// Writes the project to `path` as writeFileAtomically does, then clears the dirty flags.
    /// Throws FileError("Cannot create file ...") and leaves the flags on failure.
    void save(const std::string& path);

    ElementsList& elements() { return m_elements; }
    const ElementsList& elements() const { return m_elements; }
    ScenarioTable& scenarios() { return m_scenarios; }
    const ScenarioTable& scenarios() const { return m_scenarios; }
    PathwayGraphics& graphics() { return m_graphics; }
    const PathwayGraphics& graphics() const { return m_graphics; }
    BenefitCurve& benefits() { return m_benefits; }
    const BenefitCurve& benefits() const { return m_benefits; }
    CalculatedCostColList& calculatedCostCols() { return m_costCols; }
    const CalculatedCostColList& calculatedCostCols() const { return m_costCols; }
    ProjectYears& years() { return *m_years; }

    std::int32_t beginYear() const { return m_years->beginYear(); }
    std::int32_t endYear() const { return m_years->endYear(); }
    /// Sets the begin year; the end year moves to begin + 101.
    void setBeginYear(std::int32_t year) { m_years->setBeginYear(year); }
    /// Sets the end year and reshapes the scenario series to it (see `setTimeframe`).
    void setEndYear(std::int32_t year);

    /// What setting the timeframe changed, for `restoreTimeframe`.
    struct TimeframeChange {
        std::int32_t beginYear = 0;
        std::int32_t endYear = 0;
        std::vector<ScenarioTable::DefinedValue> dropped;
    };
    /// The begin year may move only while there is no scenario, so that no value changes year.
    bool canSetBeginYear() const { return m_scenarios.scenarioCount() == 0; }
    /// The defined scenario values that the timeframe `begin` to `end` would drop, so that the
    /// user can be asked first.
    std::vector<ScenarioTable::DefinedValue> valuesLostByTimeframe(std::int32_t begin,
                                                                   std::int32_t end) const;
    /// Sets the begin and the end year and reshapes the scenario table: rows are added or removed
    /// at the end and every series is derived again from its defined values, as reopening the
    /// saved project would. Throws EditRefused, changing nothing, when the begin year would move
    /// while there are scenarios or the end year does not lie after the begin year.
    TimeframeChange setTimeframe(std::int32_t begin, std::int32_t end);
    /// Throws EditRefused when `setTimeframe(begin, end)` would; changes nothing.
    void checkTimeframe(std::int32_t begin, std::int32_t end) const;
    /// Undoes `setTimeframe`: the old timeframe with the defined values it dropped.
    void restoreTimeframe(const TimeframeChange& change);

    /// Whether tipping-time column `column` of a time-based project may be deleted: not the last
    /// one, and none on which a calculated cost column is based.
    bool canDeleteTimeColumn(int column) const;
    /// Everything deleting a tipping-time column removed, for `restoreTimeColumn`.
    struct TimeColumnDeletion {
        int column = 0;
        std::string caption;
        Color color = 0;
        /// Each element's year in the column, in list order.
        std::vector<std::int32_t> tippingYears;
        /// The scenario column that carried the column's name, colour and parameters.
        std::optional<ScenarioTable::ScenarioData> scenario;
        /// Calculated cost columns based on the deleted column, with their list positions.
        std::vector<std::pair<int, CalculatedCostCol>> costCols;
    };
    /// Deletes a tipping-time column with its scenario column. Calculated cost columns on later
    /// columns are renumbered so that they keep naming the column they meant; those based on the
    /// deleted column go. Throws EditRefused for a condition-based project, the last column or
    /// an index that names no column.
    TimeColumnDeletion deleteTimeColumn(int column);
    /// Throws EditRefused when `deleteTimeColumn(column)` would; changes nothing.
    void checkDeleteTimeColumn(int column) const;
    void restoreTimeColumn(const TimeColumnDeletion& deletion);
    struct TimeColumnLook {
        std::string caption;
        Color color = 0;
        /// The name of the column's companion scenario; none for the caption itself.
        std::optional<std::string> scenarioName;
    };
    /// Renames and recolours a tipping-time column and returns what it was (the companion
    /// scenario's name included when it was given or the caption changed). A new caption names
    /// the companion scenario too, so that the column has one name on every screen. Throws
    /// EditRefused for a blank name or an index that names no column.
    TimeColumnLook setTimeColumnLook(int column, const TimeColumnLook& look);
    /// Throws EditRefused when `setTimeColumnLook(column, look)` would; changes nothing.
    void checkTimeColumnLook(int column, const TimeColumnLook& look) const;

    /// Version read from the file; 0 for a new project or a file without a version.
    double fileVersion() const { return m_fileVersion; }

    bool graphicsSettingIsDirty() const { return m_graphicsSettingIsDirty; }
    void setGraphicsSettingIsDirty(bool dirty) { m_graphicsSettingIsDirty = dirty; }
    bool actionGridIsDirty() const { return m_actionGridIsDirty; }
    void setActionGridIsDirty(bool dirty) { m_actionGridIsDirty = dirty; }

    /// Whether any part has unsaved changes.
    bool isModified() const;
    void clearDirtyFlags();
    /// Sets all five flags: for a project that differs from its file in parts unknown, such as
    /// work recovered after a crash.
    void markAllDirty();

    /// Throws EditRefused for the year -1, which the project file cannot keep.
    void addCalculatedCostCol(std::int32_t timeColumn, std::int32_t year);
    void deleteCalculatedCostCol(int index);
    /// Changes a calculated cost column and returns what it was. Throws EditRefused for the year
    /// -1 and std::out_of_range for an index that names no column.
    CalculatedCostCol setCalculatedCostCol(int index, const CalculatedCostCol& column);
    /// Throws EditRefused for a cost column that reopening the saved project would drop: one in
    /// a condition-based project, on a tipping-time column that does not exist, or for the year
    /// -1. Changes nothing.
    void checkCalculatedCostCol(const CalculatedCostCol& column) const;

    /// What reading had to change or could not follow, one line each naming the file, the place
    /// (section, scenario or element) and the field: values that were not numbers, a timeframe
    /// that was limited, links that lead nowhere or round in a circle, IDs held twice.
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    void newPathway(PathwayType type, std::int32_t beginYear);
    void loadPathway(std::string_view bytes, const std::string& name);
    void finishStartUp();
    void reshapeScenarios();

    std::shared_ptr<ProjectYears> m_years;
    ElementsList m_elements;
    ScenarioTable m_scenarios;
    PathwayGraphics m_graphics;
    BenefitCurve m_benefits;
    CalculatedCostColList m_costCols;
    double m_fileVersion = 0.0;
    bool m_graphicsSettingIsDirty = false;
    bool m_actionGridIsDirty = false;
    std::vector<std::string> m_warnings;
};

/// The caption of time column `column`: the scenario's name in a condition-based project, the
/// tipping-time column's caption in a time-based one; "scenario K" or "column K" when empty.
std::string timeColumnName(const Project& project, int column);
/// Number of time columns: scenarios of a condition-based project, tipping-time columns of a
/// time-based one.
int timeColumnCount(const Project& project);

/// The current calendar year, for a new condition-based project.
std::int32_t currentCalendarYear();

} // namespace vantrel
