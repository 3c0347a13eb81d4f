// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "project/project.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

/// What a command's factory gives: the command, or the message that tells the user why the edit
/// is refused; neither when the edit would change nothing. A refused edit has changed nothing.
template <class Command> struct CommandOrRefusal {
    std::unique_ptr<Command> command;
    QString refusal;

    bool refused() const { return !refusal.isEmpty(); }
};

/// Adds a scenario from the scenario dialog; undo takes it out again.
class AddScenarioCommand : public EditCommand {
public:
    static CommandOrRefusal<AddScenarioCommand> create(EditSession& session,
                                                       ScenarioTable::ScenarioSettings settings,
                                                       ScenarioValueList values);
    /// Why `create` would refuse these settings, for a dialog to say before it closes.
    static std::optional<ScenarioTable::SettingsProblem>
    settingsProblem(const Project& project, const ScenarioTable::ScenarioSettings& settings);
    void redo() override;
    void undo() override;

private:
    AddScenarioCommand(EditSession& session, ScenarioTable::ScenarioSettings settings,
                       ScenarioValueList values);

    ScenarioTable::ScenarioSettings m_settings;
    ScenarioValueList m_values;
    int m_index = -1;
    /// The added scenario, while undone.
    std::optional<ScenarioTable::ScenarioData> m_added;
};

/// Applies the scenario dialog to one scenario, all or nothing.
class EditScenarioCommand : public EditCommand {
public:
    static CommandOrRefusal<EditScenarioCommand> create(EditSession& session, int scenario,
                                                        ScenarioTable::ScenarioSettings settings,
                                                        ScenarioValueList values);
    /// Why `create` would refuse these settings, for a dialog to say before it closes: a new
    /// discount rate the analysis cannot use, or in a time-based project a blank name, which
    /// the scenario's tipping-time column would take.
    static std::optional<ScenarioTable::SettingsProblem>
    settingsProblem(const Project& project, int scenario,
                    const ScenarioTable::ScenarioSettings& settings);
    void redo() override;
    void undo() override;

private:
    EditScenarioCommand(EditSession& session, int scenario,
                        ScenarioTable::ScenarioSettings settings, ScenarioValueList values);
    void exchange();
    void swapColumnCaption();
    ProjectChange changed() const;

    int m_scenario;
    ScenarioTable::ScenarioSettings m_settings;
    ScenarioValueList m_values;
    bool m_applied = false;
    /// What the scenario does not hold now: the old data while done, the new while undone.
    ScenarioTable::ScenarioData m_other;
    /// In a time-based project, the caption the companion tipping-time column does not have
    /// now; none when the column keeps its caption.
    std::optional<std::string> m_otherCaption;
};

/// Removes a scenario with all its values; undo puts it back at its place.
class DeleteScenarioCommand : public EditCommand {
public:
    static CommandOrRefusal<DeleteScenarioCommand> create(EditSession& session, int scenario);
    void redo() override;
    void undo() override;

private:
    DeleteScenarioCommand(EditSession& session, int scenario);

    int m_scenario;
    ScenarioTable::ScenarioData m_data;
};

/// Replaces every scenario by those of a sheet (exchange::scenariosOf): one step to undo.
class ImportScenariosCommand : public EditCommand {
public:
    ImportScenariosCommand(EditSession& session,
                           std::vector<ScenarioTable::ScenarioData> scenarios);
    void redo() override;
    void undo() override;

private:
    /// Takes every scenario out, announcing nothing.
    std::vector<ScenarioTable::ScenarioData> takeAll();
    void announceReplaced(int old, int imported, bool undone);

    std::vector<ScenarioTable::ScenarioData> m_new;
    std::vector<ScenarioTable::ScenarioData> m_old;
};

/// Sets one economic parameter of a scenario (percent, kept with two decimals).
class SetScenarioParameterCommand : public EditCommand {
public:
    /// No command when the value rounds to what the scenario already holds.
    static CommandOrRefusal<SetScenarioParameterCommand>
    create(EditSession& session, int scenario, ScenarioTable::Parameter parameter, double value);
    void redo() override;
    void undo() override;

private:
    SetScenarioParameterCommand(EditSession& session, int scenario,
                                ScenarioTable::Parameter parameter, double oldValue,
                                double newValue);
    void apply(double value);

    int m_scenario;
    ScenarioTable::Parameter m_parameter;
    double m_old;
    double m_new;
};

/// Sets the begin and end year; undo brings back the scenario values the new timeframe left out.
class SetTimeframeCommand : public EditCommand {
public:
    /// No command when the timeframe stays as it is.
    static CommandOrRefusal<SetTimeframeCommand> create(EditSession& session, std::int32_t begin,
                                                        std::int32_t end);
    void redo() override;
    void undo() override;

private:
    SetTimeframeCommand(EditSession& session, std::int32_t begin, std::int32_t end);

    std::int32_t m_begin;
    std::int32_t m_end;
    Project::TimeframeChange m_change;
};

/// Adds a tipping-time column to a time-based project, starting as a copy of the last one, with
/// the scenario column that carries its name; undo removes both.
class AddTimeColumnCommand : public EditCommand {
public:
    static CommandOrRefusal<AddTimeColumnCommand> create(EditSession& session, std::string name);
    void redo() override;
    void undo() override;
    /// The note that tells the user the column is there.
    QString message() const;

private:
    AddTimeColumnCommand(EditSession& session, std::string name);

    std::string m_name;
};

/// Deletes a tipping-time column with its scenario column and the cost columns based on it.
class DeleteTimeColumnCommand : public EditCommand {
public:
    static CommandOrRefusal<DeleteTimeColumnCommand> create(EditSession& session, int column);
    void redo() override;
    void undo() override;

private:
    DeleteTimeColumnCommand(EditSession& session, int column);
    ProjectChange changeOf(ProjectChange::Shape shape) const;

    int m_column;
    Project::TimeColumnDeletion m_deletion;
};

/// Renames and recolours a tipping-time column.
class SetTimeColumnLookCommand : public EditCommand {
public:
    /// No command when the column already has this caption and colour.
    static CommandOrRefusal<SetTimeColumnLookCommand> create(EditSession& session, int column,
                                                             std::string caption, Color color);
    void redo() override;
    void undo() override { redo(); }

private:
    SetTimeColumnLookCommand(EditSession& session, int column, Project::TimeColumnLook look);

    int m_column;
    /// The look the column does not have now.
    Project::TimeColumnLook m_other;
};

/// Appends a calculated cost column for a tipping-time column and a year.
class AddCostColumnCommand : public EditCommand {
public:
    static CommandOrRefusal<AddCostColumnCommand>
    create(EditSession& session, std::int32_t timeColumn, std::int32_t year);
    void redo() override;
    void undo() override;

private:
    AddCostColumnCommand(EditSession& session, CalculatedCostCol column);

    CalculatedCostCol m_column;
};

/// Changes the tipping-time column and year of a calculated cost column.
class EditCostColumnCommand : public EditCommand {
public:
    /// No command when the cost column already holds these.
    static CommandOrRefusal<EditCostColumnCommand>
    create(EditSession& session, int index, std::int32_t timeColumn, std::int32_t year);
    void redo() override;
    void undo() override { redo(); }

private:
    EditCostColumnCommand(EditSession& session, int index, CalculatedCostCol column);

    int m_index;
    /// What the cost column does not hold now.
    CalculatedCostCol m_other;
};

/// Removes a calculated cost column; undo puts it back at its place.
class DeleteCostColumnCommand : public EditCommand {
public:
    static CommandOrRefusal<DeleteCostColumnCommand> create(EditSession& session, int index);
    void redo() override;
    void undo() override;

private:
    DeleteCostColumnCommand(EditSession& session, int index, CalculatedCostCol column);

    int m_index;
    CalculatedCostCol m_column;
};

} // namespace vantrel
