// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"
#include "model/filetext.h"
#include "model/projectyears.h"

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {

class ReadLog;
class XmlDocument;
class XmlWriter;

/// An edit the user asked for that would damage the project; the message tells the user why and
/// nothing has been changed.
class EditRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One row of the scenario dialog's value list, as typed.
struct ScenarioValueRow {
    std::string year;
    std::string value;
    bool operator==(const ScenarioValueRow&) const = default;
};
/// The scenario dialog's value list: the first row is the begin year.
using ScenarioValueList = std::vector<ScenarioValueRow>;

/// The store of all scenarios: per scenario a name, a colour, five economic parameters (percent)
/// and a yearly series of the condition value with one row per project year. Values entered by
/// the user or read from a file are "defined"; the rows between them are interpolated and not
/// saved. Turns condition values into years (`yearOfValue`).
class ScenarioTable : public YearLookup {
public:
    enum class Parameter {
        DiscountRate,
        GrowthRate,
        FactorInitialCosts,
        FactorTransferCosts,
        FactorRecurrentCosts
    };
    static constexpr int ParameterCount = 5;
    /// The economic parameters are kept with this many decimals.
    static constexpr int ParameterDecimals = 2;
    /// Widest an editor lets a parameter go, in every editor alike; a percentage beyond it means
    /// nothing for a cost analysis, and a rate the analysis cannot use within it is refused
    /// with a message rather than held back.
    static constexpr double ParameterLimit = 1e9;
    using Parameters = std::array<double, ParameterCount>;

    struct Cell {
        double value = 0.0;
        bool filled = false;
        bool defined = false;
        bool operator==(const Cell&) const = default;
    };
    /// Everything one scenario holds, so that a removed scenario can be put back as it was.
    struct ScenarioData {
        std::string name;
        Color color = colors::None;
        Parameters parameters{};
        std::vector<Cell> cells;
        int lastRowWithData = 0;
        bool operator==(const ScenarioData&) const = default;
    };
    /// What the scenario dialog sets besides the values.
    struct ScenarioSettings {
        std::string name;
        Color color = colors::Black;
        Parameters parameters{};
    };
    /// A defined value, with the scenario and year it belongs to.
    struct DefinedValue {
        int scenario = 0;
        std::int32_t year = 0;
        double value = 0.0;
        bool operator==(const DefinedValue&) const = default;
    };

    explicit ScenarioTable(std::shared_ptr<ProjectYears> years = nullptr);

    int scenarioCount() const { return static_cast<int>(m_scenarios.size()); }
    std::int32_t beginYear() const { return m_years->beginYear(); }
    std::int32_t endYear() const { return m_years->endYear(); }
    ProjectYears& years() const { return *m_years; }
    /// Number of year rows the table holds (0 in a time-based project).
    int yearRowCount() const { return m_rowCount; }

    bool scenarioIsDirty() const { return m_scenarioIsDirty; }
    void setScenarioIsDirty(bool dirty) { m_scenarioIsDirty = dirty; }

    const std::string& scenarioName(int scenario) const;
    void setScenarioName(int scenario, const std::string& name);
    /// colors::None for a scenario never given a colour.
    Color scenarioColor(int scenario) const;
    void setScenarioColor(int scenario, Color color);

    /// Parameters are kept with two decimals, as the parameter table shows them.
    double parameter(int scenario, Parameter which) const;
    void setParameter(int scenario, Parameter which, double percent);
    double scenarioDiscountRate(int s) const { return parameter(s, Parameter::DiscountRate); }
    double scenarioGrowthRate(int s) const { return parameter(s, Parameter::GrowthRate); }
    double scenarioFactorInitialCosts(int s) const
    {
        return parameter(s, Parameter::FactorInitialCosts);
    }
    double scenarioFactorTransferCosts(int s) const
    {
        return parameter(s, Parameter::FactorTransferCosts);
    }
    double scenarioFactorRecurrentCosts(int s) const
    {
        return parameter(s, Parameter::FactorRecurrentCosts);
    }

    int lastRowWithData(int scenario) const;
    void setLastRowWithData(int scenario, int row);
    /// The last year row (1 = begin year) holding a value; 0 when there is none.
    int calculateLastRowWithData(int scenario) const;

    /// The value held for a year, if any (defined or interpolated).
    std::optional<double> cellValue(int scenario, std::int32_t year) const;
    bool definedValue(int scenario, std::int32_t year) const;
    bool scenarioValueAvailable(std::int32_t year, int scenario) const;
    /// Value in a year, held at the begin-year value before the begin year and at the last value
    /// after the last year with data. An empty cell reads as 0.
    double scenarioValue(std::int32_t year, int scenario) const;
    /// Fractional year in which the scenario first reaches `value`: the begin year when it is
    /// reached at once, the end year when it is not passed before the series ends.
    double yearOfValue(double value, int scenario) const override;
    /// Whether the year `yearOfValue` gives is one in which the series has reached `value`:
    /// false when the series ends short of it, where `yearOfValue` gives the end year.
    bool reachesValue(double value, int scenario) const;
    /// The whole year the action table and the scenario chart show for `value`: yearOfValue
    /// rounded, halves to even.
    std::int32_t tippingYear(double value, int scenario) const;

    /// Stores a value for a year (rounded as the table keeps numbers). Returns false for a year
    /// outside the table.
    bool setValue(int scenario, std::int32_t year, double value, bool defined);
    void clearValue(int scenario, std::int32_t year);
    /// Fills every gap between two values by straight-line interpolation (not defined). Rows
    /// before the first value and after the last stay empty.
    void interpolateScenario(int scenario);

    /// Appends a scenario with the given name and colour, parameters 0 and no values.
    int addScenario(const std::string& name, Color color);
    void deleteScenario(int scenario);
    /// The scenario column that accompanies a new tipping-time column: black, parameters 0.
    void addColumnForNewTimeColumn(const std::string& scenarioName);
    /// Adds a scenario from the scenario dialog: the value list is checked whole first (see
    /// `takeValueList`), so a refused list adds nothing. Returns the new index.
    int addScenario(const ScenarioSettings& settings, const ScenarioValueList& values);
    /// Applies the scenario dialog to a scenario, all or nothing. Returns what the scenario held
    /// before, for `replaceScenario` to put back.
    ScenarioData editScenario(int scenario, const ScenarioSettings& settings,
                              const ScenarioValueList& values);
    /// Name, colour and parameters of a scenario, as the dialog starts from them.
    ScenarioSettings settings(int scenario) const;
    /// Puts `data` in place of a scenario and returns what it held.
    ScenarioData replaceScenario(int scenario, ScenarioData data);
    /// Removes a scenario and returns all it held; later scenarios move one index down.
    ScenarioData takeScenario(int scenario);
    /// Puts a scenario back at an index (clamped to the table); later scenarios move up.
    void insertScenario(int scenario, ScenarioData data);

    /// The value list the dialog shows for a scenario: its defined values in year order, with the
    /// year and the value as the table shows them. Interpolated values are not listed.
    ScenarioValueList valueList(int scenario) const;
    /// The value list of a new scenario: the begin year with the first scenario's begin-year
    /// value (0 while there is none), since every scenario starts from the same value.
    ScenarioValueList newValueList() const;
    /// Whether the begin-year value may be typed: only for the one scenario that sets it for all.
    bool year0ValueEditable(bool adding) const { return scenarioCount() < (adding ? 1 : 2); }
    /// Replaces a scenario's series with the value list, after checking the whole list: a row
    /// whose year is not a whole number or whose value is not a number throws EditRefused naming
    /// the row, leaving the old series. Rows with a blank year or value and years outside the
    /// table are ignored; of rows naming the same year the last wins. The gaps are then filled
    /// and LastRowWithData recomputed.
    void takeValueList(int scenario, const ScenarioValueList& values);
    /// Checks a value list as `takeValueList` would, changing nothing; throws EditRefused.
    void checkValueList(const ScenarioValueList& values) const { parseValueList(values); }
    /// What is wrong with a value list, the row (from 0) and why; nothing when it can be taken.
    /// A year outside the timeframe is wrong: its value would be lost.
    struct ValueListProblem {
        int row = 0;
        std::string message;
    };
    std::optional<ValueListProblem> valueListProblem(const ScenarioValueList& values) const;
    /// What is wrong with a scenario's name or parameters, and where: the parameter at fault, or
    /// none for the name.
    struct SettingsProblem {
        std::string message;
        std::optional<Parameter> parameter;
    };
    /// Whether applying the dialog to a scenario would leave it as it is: the same name, colour
    /// and parameters (as kept, with two decimals) and the same entered values.
    bool editChangesNothing(int index, const ScenarioSettings& settings,
                            const ScenarioValueList& values) const;

    /// The defined values that a timeframe from `begin` to `end` would leave out.
    std::vector<DefinedValue> definedValuesOutside(std::int32_t begin, std::int32_t end) const;
    /// After the rows changed, derives every series again from its defined values alone, so the
    /// table holds what reopening the saved project gives.
    void rederiveSeries();

    /// Removes every scenario.
    void setupScenariosGrid();
    /// Shapes the rows for the project type and timeframe: one row per year in a condition-based
    /// project (existing values stay in their years), none in a time-based one.
    void setUpScenarioGridFinalPhase(PathwayType type);

    /// Appends the "scenarios" section; changes nothing in the table.
    void writeToXml(XmlWriter& xml) const;
    /// Rebuilds the table from the "scenarios" section, if the document has one. Colour texts that
    /// are not colours throw ConversionError.
    void readFromXml(const XmlDocument& xml, PathwayType type, ReadLog* log = nullptr);

private:
    using Scenario = ScenarioData;
    struct ParsedValue {
        int row;
        double value;
    };
    /// The rows of a value list that land in the table, checked whole; throws EditRefused.
    std::vector<ParsedValue> parseValueList(const ScenarioValueList& values) const;
    std::vector<ParsedValue> parseValueList(const ScenarioValueList& values,
                                            std::optional<ValueListProblem>& problem) const;
    void applyValues(Scenario& s, const std::vector<ParsedValue>& values) const;
    void applySettings(Scenario& s, const ScenarioSettings& settings) const;

    const Scenario* scenario(int index) const;
    Scenario* scenario(int index);
    /// Value of a 1-based year row; 0 for an empty cell or a row outside the table.
    double rowValue(const Scenario& s, int row) const;
    int rowOfYear(std::int32_t year) const;
    void resizeRows(int rows);

    std::shared_ptr<ProjectYears> m_years;
    std::vector<Scenario> m_scenarios;
    int m_rowCount = 0;
    bool m_scenarioIsDirty = false;
};

} // namespace vantrel
