// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariocommands.h"

#include "costs/yearlyseries.h"
#include "exchange/scenarioscsv.h"
#include "model/filetext.h"
#include "scenarios/timecolumns.h"

#include <cmath>
#include <utility>

namespace vantrel {

namespace {

/// Runs one of the core's checks; the message of its refusal, or an empty text.
template <class Check> QString refusalOf(Check&& check)
{
    // Only EditRefused is turned into a message; any other exception leaves this helper and the
    // factory that called it. Callers read an empty text as "the check passed".
    try {
        check();
    } catch (const EditRefused& refused) {
        return QString::fromStdString(refused.what());
    }
    return {};
}

template <class Command> CommandOrRefusal<Command> refuse(QString message)
{
    // A result with a message and no command, so refused() is true and the caller shows the text.
    // The project has not been touched at this point.
    CommandOrRefusal<Command> result;
    result.refusal = std::move(message);
    return result;
}

template <class Command> CommandOrRefusal<Command> made(Command* command)
{
    // The result takes ownership of the new command. The constructors are private, so the
    // factories can only hand out commands through this helper.
    CommandOrRefusal<Command> result;
    result.command.reset(command);
    return result;
}

QString noScenario(int scenario)
{
    return QStringLiteral("There is no scenario %1.").arg(scenario);
}

QString noCostColumn(int index)
{
    return QStringLiteral("There is no calculated cost column %1.").arg(index);
}

bool isScenario(const Project& project, int scenario)
{
    // Valid scenarios run from 0 to count - 1. With three scenarios, 0, 1 and 2 pass, while -1 and
    // 3 are refused.
    return scenario >= 0 && scenario < project.scenarios().scenarioCount();
}

bool isCostColumn(const Project& project, int index)
{
    // Same bounds rule for cost columns, with the list's size cast to int so that negative indexes
    // compare correctly.
    return index >= 0 && index < static_cast<int>(project.calculatedCostCols().size());
}

/// Why a parameter cannot take a value, or an empty text. A discount rate at -100 % or below
/// leaves no discount factor to divide by; the table keeps two decimals, so the rate is judged
/// as it would be stored (-99.999 is kept as -100).
QString parameterRefusal(ScenarioTable::Parameter parameter, double value)
{
    // Only the discount rate has a rule. Every other parameter accepts any value that reaches this
    // point; SetScenarioParameterCommand::create checks that the value is finite before calling
    // this.
    if (parameter != ScenarioTable::Parameter::DiscountRate)
        return {};
    // The value is rounded before the check. For example, -99.996 rounds to -100.00 and is judged
    // as -100, exactly as the table would store it.
    const auto problem = discountRateProblem(roundToTwoDecimals(value));
    return problem ? QString::fromStdString(*problem) : QString();
}

double discountRateOf(const ScenarioTable::ScenarioSettings& settings)
{
    // The parameters array is indexed by the enum's integral value.
    return settings.parameters[static_cast<std::size_t>(ScenarioTable::Parameter::DiscountRate)];
}

std::optional<ScenarioTable::SettingsProblem>
discountRateProblemOf(const ScenarioTable::ScenarioSettings& settings)
{
    // Reuses parameterRefusal, so the dialog path and the single-parameter path refuse by the same
    // rule. The problem names the discount-rate parameter so a dialog can point at that field.
    const QString why =
        parameterRefusal(ScenarioTable::Parameter::DiscountRate, discountRateOf(settings));
    if (why.isEmpty())
        return std::nullopt;
    return ScenarioTable::SettingsProblem{why.toStdString(),
                                          ScenarioTable::Parameter::DiscountRate};
}

using Kind = ProjectChange::Kind;
using Shape = ProjectChange::Shape;

ProjectChange changeOf(Kind kind, Shape shape, int position)
{
    // A change naming a single position, used for the many one-scenario and one-column
    // announcements below.
    return ProjectChange::of(kind, shape, {position});
}

ProjectChange::Part partOf(Kind kind, Shape shape, std::vector<int> positions)
{
    // A bare part with no ids or fields, for appending to a change with with().
    return ProjectChange::Part{kind, shape, {}, {}, std::move(positions)};
}

} // namespace

// --- Scenarios ---

CommandOrRefusal<AddScenarioCommand>
AddScenarioCommand::create(EditSession& session, ScenarioTable::ScenarioSettings settings,
                           ScenarioValueList values)
{
    // The value list is checked first, then the settings. Both checks run before any command
    // exists, so a refusal leaves the project unchanged.
    const ScenarioTable& table = session.project().scenarios();
    if (QString why = refusalOf([&] { table.checkValueList(values); }); !why.isEmpty())
        return refuse<AddScenarioCommand>(why);
    if (const auto problem = settingsProblem(session.project(), settings))
        return refuse<AddScenarioCommand>(QString::fromStdString(problem->message));
    return made(new AddScenarioCommand(session, std::move(settings), std::move(values)));
}

std::optional<ScenarioTable::SettingsProblem>
AddScenarioCommand::settingsProblem(const Project&, const ScenarioTable::ScenarioSettings& settings)
{
    // The project is not consulted: a new scenario has no stored rate or name to compare against,
    // so every rate is judged.
    return discountRateProblemOf(settings);
}

AddScenarioCommand::AddScenarioCommand(EditSession& session,
                                       ScenarioTable::ScenarioSettings settings,
                                       ScenarioValueList values)
    : EditCommand(session, QStringLiteral("Add scenario")), m_settings(std::move(settings)),
      m_values(std::move(values))
{
}

void AddScenarioCommand::redo()
{
    ScenarioTable& table = project().scenarios();
    // Only a redo after an undo takes this branch. It puts back the exact scenario data that undo
    // took out, at the same index, rather than building the scenario again from the dialog's
    // settings.
    if (m_added) {
        table.insertScenario(m_index, std::move(*m_added));
        m_added.reset();
    } else {
        // addScenario reports where the scenario landed; undo and later redos use that index.
        m_index = table.addScenario(m_settings, m_values);
        // Once added, the scenario itself is what undo and redo move.
        m_settings = {};
        m_values.clear();
    }
    announce(changeOf(Kind::Scenarios, Shape::Inserted, m_index));
}

void AddScenarioCommand::undo()
{
    // Undo keeps the taken data for the next redo. This relies on redo and undo alternating, so
    // that the added scenario is still at m_index.
    m_added = project().scenarios().takeScenario(m_index);
    announce(changeOf(Kind::Scenarios, Shape::Removed, m_index));
}

CommandOrRefusal<EditScenarioCommand>
EditScenarioCommand::create(EditSession& session, int scenario,
                            ScenarioTable::ScenarioSettings settings, ScenarioValueList values)
{
    const ScenarioTable& table = session.project().scenarios();
    // The index is checked before anything else, because settingsProblem and editChangesNothing
    // both read the scenario at this index.
    if (!isScenario(session.project(), scenario))
        return refuse<EditScenarioCommand>(noScenario(scenario));
    if (QString why = refusalOf([&] { table.checkValueList(values); }); !why.isEmpty())
        return refuse<EditScenarioCommand>(why);
    if (const auto problem = settingsProblem(session.project(), scenario, settings))
        return refuse<EditScenarioCommand>(QString::fromStdString(problem->message));
    // OK on a dialog left as it was is no step.
    if (table.editChangesNothing(scenario, settings, values))
        return {};
    return made(new EditScenarioCommand(session, scenario, std::move(settings), std::move(values)));
}

std::optional<ScenarioTable::SettingsProblem>
EditScenarioCommand::settingsProblem(const Project& project, int scenario,
                                     const ScenarioTable::ScenarioSettings& settings)
{
    // The name rule applies only in a time-based project to a scenario whose index has a
    // tipping-time column, and only to a name that differs from the stored one. A name that is
    // empty or holds only spaces and tabs is refused; for example "  " fails here, while a blank
    // name already stored passes.
    const ElementsList& list = project.elements();
    // Only a new name is judged: a blank one read from a file stays when the dialog keeps it.
    if (list.pathwayType() == PathwayType::TimeBased && scenario < list.tippingTimeValuesCount() &&
        settings.name != project.scenarios().scenarioName(scenario) &&
        settings.name.find_first_not_of(" \t") == std::string::npos)
        return ScenarioTable::SettingsProblem{
            "A scenario of a time-based project names its tipping-time column and needs a name.",
            std::nullopt};
    // A rate read from a file is left alone when the dialog keeps it; only a new one is judged.
    if (roundToTwoDecimals(discountRateOf(settings)) !=
        project.scenarios().scenarioDiscountRate(scenario))
        return discountRateProblemOf(settings);
    // Neither a new blank name nor a new unusable rate was found.
    return std::nullopt;
}

EditScenarioCommand::EditScenarioCommand(EditSession& session, int scenario,
                                         ScenarioTable::ScenarioSettings settings,
                                         ScenarioValueList values)
    : EditCommand(session, QStringLiteral("Edit scenario")), m_scenario(scenario),
      m_settings(std::move(settings)), m_values(std::move(values))
{
}

void EditScenarioCommand::exchange()
{
    // replaceScenario returns what it replaced, so m_other always holds the state not shown.
    // Calling this again swaps back, which makes it serve both undo and every later redo.
    m_other = project().scenarios().replaceScenario(m_scenario, std::move(m_other));
    // The column caption is swapped along with the scenario, so the two stay in step in both
    // directions.
    swapColumnCaption();
    announce(changed());
}

void EditScenarioCommand::redo()
{
    if (m_applied) {
        exchange();
        return;
    }
    // Read before editScenario, because afterwards the stored name is already the new one.
    const bool renamed = project().scenarios().scenarioName(m_scenario) != m_settings.name;
    // The first redo builds the edit from the dialog's data and keeps the old scenario for undo.
    m_other = project().scenarios().editScenario(m_scenario, m_settings, m_values);
    // In a time-based project the scenario is the companion of the tipping-time column of its
    // index, which carries the same name on every screen; a rename reaches the column too.
    ElementsList& list = project().elements();
    // The caption is touched only when the scenario was renamed and the column's caption differs
    // from the new name. Otherwise m_otherCaption stays empty and changed() announces the scenario
    // alone.
    if (renamed && list.pathwayType() == PathwayType::TimeBased &&
        m_scenario < list.tippingTimeValuesCount() &&
        list.tippingTimeColumnCaptions(m_scenario) != m_settings.name) {
        // Seeding m_otherCaption with the new name makes swapColumnCaption put it on the column
        // and keep the old caption in its place.
        m_otherCaption = m_settings.name;
        swapColumnCaption();
    }
    // From now on, redo and undo only call exchange(). The dialog's settings and values are
    // dropped because m_other now carries the state needed.
    m_applied = true;
    m_settings = {};
    m_values.clear();
    announce(changed());
}

void EditScenarioCommand::swapColumnCaption()
{
    // Nothing is swapped when the rename did not reach the column.
    if (!m_otherCaption)
        return;
    ElementsList& list = project().elements();
    // A plain swap. For example, if the column shows "Dry" and m_otherCaption holds "Wet", the
    // column becomes "Wet" and "Dry" is kept; the next call reverses this.
    std::string caption = list.tippingTimeColumnCaptions(m_scenario);
    list.setTippingTimeColumnCaptions(m_scenario, *m_otherCaption);
    // Marks the elements list as changed, because the caption lives there rather than in the
    // scenario table.
    list.setIsDirty(true);
    m_otherCaption = std::move(caption);
}

ProjectChange EditScenarioCommand::changed() const
{
    // Both directions are in-place changes, so do and undo announce the same change. The Columns
    // part is added only while a caption swap is recorded.
    ProjectChange change = changeOf(Kind::Scenarios, Shape::InPlace, m_scenario);
    if (m_otherCaption)
        change.with(partOf(Kind::Columns, Shape::InPlace, {m_scenario}));
    return change;
}

void EditScenarioCommand::undo()
{
    // Undo always follows a redo, so m_applied is already set and the swap alone restores the old
    // state.
    exchange();
}

CommandOrRefusal<DeleteScenarioCommand> DeleteScenarioCommand::create(EditSession& session,
                                                                      int scenario)
{
    if (!isScenario(session.project(), scenario))
        return refuse<DeleteScenarioCommand>(noScenario(scenario));
    // The scenario's data is not read here; redo takes it at the moment of deletion.
    return made(new DeleteScenarioCommand(session, scenario));
}

DeleteScenarioCommand::DeleteScenarioCommand(EditSession& session, int scenario)
    : EditCommand(session, QStringLiteral("Delete scenario")), m_scenario(scenario)
{
}

void DeleteScenarioCommand::redo()
{
    // The taken data is kept whole for undo.
    m_data = project().scenarios().takeScenario(m_scenario);
    announce(changeOf(Kind::Scenarios, Shape::Removed, m_scenario));
}

void DeleteScenarioCommand::undo()
{
    // The scenario goes back at the same index. m_data is then reset, so the moved-from value is
    // not left behind.
    project().scenarios().insertScenario(m_scenario, std::move(m_data));
    m_data = {};
    announce(changeOf(Kind::Scenarios, Shape::Inserted, m_scenario));
}

ImportScenariosCommand::ImportScenariosCommand(EditSession& session,
                                               std::vector<ScenarioTable::ScenarioData> scenarios)
    : EditCommand(session, QStringLiteral("Import scenarios")), m_new(std::move(scenarios))
{
}

std::vector<ScenarioTable::ScenarioData> ImportScenariosCommand::takeAll()
{
    ScenarioTable& table = project().scenarios();
    // The vector is sized first, and scenarios are taken from last to first so the indexes still
    // to be taken do not shift. With three scenarios, indexes 2, 1 and 0 are taken, and each lands
    // at its old slot.
    std::vector<ScenarioTable::ScenarioData> taken(static_cast<std::size_t>(table.scenarioCount()));
    for (int i = table.scenarioCount() - 1; i >= 0; --i)
        taken[static_cast<std::size_t>(i)] = table.takeScenario(i);
    return taken;
}

void ImportScenariosCommand::announceReplaced(int old, int imported, bool undone)
{
    // positions(n) yields 0 to n - 1, covering the whole old or imported range.
    const auto positions = [](int n) {
        std::vector<int> all(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            all[static_cast<std::size_t>(i)] = i;
        return all;
    };
    // Undoing says the inverse of each part, in the same order.
    ProjectChange change;
    // Redo removes the old range and inserts the imported one. Undo uses the opposite shapes in
    // the same part order, so views can handle either announcement the same way.
    change.parts.push_back(
        partOf(Kind::Scenarios, undone ? Shape::Inserted : Shape::Removed, positions(old)));
    change.parts.push_back(
        partOf(Kind::Scenarios, undone ? Shape::Removed : Shape::Inserted, positions(imported)));
    announce(change);
}

void ImportScenariosCommand::redo()
{
    // The old scenarios are taken out before the import fills the table. The imported count is
    // read from the table afterwards.
    m_old = takeAll();
    exchange::replaceScenarios(project(), m_new);
    announceReplaced(static_cast<int>(m_old.size()), project().scenarios().scenarioCount(), false);
}

void ImportScenariosCommand::undo()
{
    // The imported scenarios are taken out only to be counted and are then dropped; redo builds
    // them again from m_new.
    const int imported = static_cast<int>(takeAll().size());
    ScenarioTable& table = project().scenarios();
    // Appending in stored order puts old scenario i back at index i.
    for (auto& data : m_old)
        table.insertScenario(table.scenarioCount(), std::move(data));
    m_old.clear();
    // After restoring, the table's count equals the number of old scenarios.
    announceReplaced(table.scenarioCount(), imported, true);
}

CommandOrRefusal<SetScenarioParameterCommand>
SetScenarioParameterCommand::create(EditSession& session, int scenario,
                                    ScenarioTable::Parameter parameter, double value)
{
    const ScenarioTable& table = session.project().scenarios();
    if (!isScenario(session.project(), scenario))
        return refuse<SetScenarioParameterCommand>(noScenario(scenario));
    // NaN and infinities are refused before any rounding or rule is applied.
    if (!std::isfinite(value))
        return refuse<SetScenarioParameterCommand>(QStringLiteral("A parameter must be a number."));
    if (QString why = parameterRefusal(parameter, value); !why.isEmpty())
        return refuse<SetScenarioParameterCommand>(why);
    // The stored value is captured now, and undo writes it back.
    const double old = table.parameter(scenario, parameter);
    // The table keeps two decimals, so a value that rounds to the stored one changes nothing.
    if (roundToTwoDecimals(value) == old)
        return {};
    return made(new SetScenarioParameterCommand(session, scenario, parameter, old, value));
}

SetScenarioParameterCommand::SetScenarioParameterCommand(EditSession& session, int scenario,
                                                         ScenarioTable::Parameter parameter,
                                                         double oldValue, double newValue)
    : EditCommand(session, QStringLiteral("Change parameter")), m_scenario(scenario),
      m_parameter(parameter), m_old(oldValue), m_new(newValue)
{
}

void SetScenarioParameterCommand::apply(double value)
{
    // Shared by redo and undo, which differ only in the value they write.
    project().scenarios().setParameter(m_scenario, m_parameter, value);
    announce(changeOf(Kind::Scenarios, Shape::InPlace, m_scenario));
}

void SetScenarioParameterCommand::redo()
{
    apply(m_new);
}

void SetScenarioParameterCommand::undo()
{
    apply(m_old);
}

// --- Timeframe and tipping-time columns ---

CommandOrRefusal<SetTimeframeCommand>
SetTimeframeCommand::create(EditSession& session, std::int32_t begin, std::int32_t end)
{
    const Project& p = session.project();
    // An unchanged timeframe yields no command, so it is not judged at all.
    if (begin == p.beginYear() && end == p.endYear())
        return {};
    if (QString why = refusalOf([&] { p.checkTimeframe(begin, end); }); !why.isEmpty())
        return refuse<SetTimeframeCommand>(why);
    return made(new SetTimeframeCommand(session, begin, end));
}

SetTimeframeCommand::SetTimeframeCommand(EditSession& session, std::int32_t begin, std::int32_t end)
    : EditCommand(session, QStringLiteral("Change timeframe")), m_begin(begin), m_end(end)
{
}

void SetTimeframeCommand::redo()
{
    // setTimeframe returns what the reshaping dropped, which is kept so that undo can restore it.
    m_change = project().setTimeframe(m_begin, m_end);
    announce(ProjectChange::of(Kind::Timeframe));
}

void SetTimeframeCommand::undo()
{
    // The saved change is used once and then cleared; the next redo records a fresh one.
    project().restoreTimeframe(m_change);
    m_change = {};
    announce(ProjectChange::of(Kind::Timeframe));
}

CommandOrRefusal<AddTimeColumnCommand> AddTimeColumnCommand::create(EditSession& session,
                                                                    std::string name)
{
    // The pathway type is checked before the name, so a project of another type always gets this
    // message.
    if (session.project().elements().pathwayType() != PathwayType::TimeBased)
        return refuse<AddTimeColumnCommand>(
            QStringLiteral("Only a time-based project has tipping-time columns."));
    // A name that is empty or holds only spaces and tabs is refused.
    if (name.find_first_not_of(" \t") == std::string::npos)
        return refuse<AddTimeColumnCommand>(QStringLiteral("A tipping-time column needs a name."));
    return made(new AddTimeColumnCommand(session, std::move(name)));
}

AddTimeColumnCommand::AddTimeColumnCommand(EditSession& session, std::string name)
    : EditCommand(session, QStringLiteral("Add tipping-time column")), m_name(std::move(name))
{
}

void AddTimeColumnCommand::redo()
{
    // Adding is a copy of the column before, so doing it again gives the same column.
    timecolumns::addColumn(project().elements(), m_name);
    // The scenario table gains a companion scenario that carries the column's name.
    project().scenarios().addColumnForNewTimeColumn(m_name);
    // Both the column and the scenario are appended, so both are announced at their last
    // positions. For example, four columns after the add puts the new one at position 3.
    announce(
        changeOf(Kind::Columns, Shape::Inserted, project().elements().tippingTimeValuesCount() - 1)
            .with(partOf(Kind::Scenarios, Shape::Inserted,
                         {project().scenarios().scenarioCount() - 1})));
}

void AddTimeColumnCommand::undo()
{
    ElementsList& list = project().elements();
    // Undo removes the last column and the last scenario. This relies on redo having appended both
    // and nothing having been added after them while the step stands.
    const int column = list.tippingTimeValuesCount() - 1;
    list.deleteTippingTimeColumn(column);
    ScenarioTable& table = project().scenarios();
    const int scenario = table.scenarioCount() - 1;
    table.takeScenario(scenario);
    announce(changeOf(Kind::Columns, Shape::Removed, column)
                 .with(partOf(Kind::Scenarios, Shape::Removed, {scenario})));
}

QString AddTimeColumnCommand::message() const
{
    return QString::fromStdString(timecolumns::addedMessage(m_name));
}

CommandOrRefusal<DeleteTimeColumnCommand> DeleteTimeColumnCommand::create(EditSession& session,
                                                                          int column)
{
    const Project& p = session.project();
    // The core's check decides whether the column can go; its refusal text is passed on as it is.
    if (QString why = refusalOf([&] { p.checkDeleteTimeColumn(column); }); !why.isEmpty())
        return refuse<DeleteTimeColumnCommand>(why);
    return made(new DeleteTimeColumnCommand(session, column));
}

DeleteTimeColumnCommand::DeleteTimeColumnCommand(EditSession& session, int column)
    : EditCommand(session, QStringLiteral("Delete tipping-time column")), m_column(column)
{
}

ProjectChange DeleteTimeColumnCommand::changeOf(ProjectChange::Shape shape) const
{
    // The column goes with its companion scenario and the cost columns based on it.
    ProjectChange change = vantrel::changeOf(Kind::Columns, shape, m_deletion.column);
    // The Scenarios part is added only when the deletion took a scenario with it.
    if (m_deletion.scenario)
        change.with(partOf(Kind::Scenarios, shape, {m_deletion.column}));
    if (!m_deletion.costCols.empty()) {
        std::vector<int> positions;
        // Only the positions of the removed cost columns are announced; the column data stays in
        // m_deletion for undo.
        for (const auto& [position, column] : m_deletion.costCols)
            positions.push_back(position);
        change.with(partOf(Kind::CostColumns, shape, std::move(positions)));
    }
    return change;
}

void DeleteTimeColumnCommand::redo()
{
    m_deletion = project().deleteTimeColumn(m_column);
    announce(changeOf(Shape::Removed));
}

void DeleteTimeColumnCommand::undo()
{
    project().restoreTimeColumn(m_deletion);
    // The change is built before m_deletion is cleared, because changeOf reads it.
    const ProjectChange change = changeOf(Shape::Inserted);
    m_deletion = {};
    announce(change);
}

CommandOrRefusal<SetTimeColumnLookCommand>
SetTimeColumnLookCommand::create(EditSession& session, int column, std::string caption, Color color)
{
    const Project& p = session.project();
    // The scenario name is left empty here; it is checked together with the caption and colour.
    Project::TimeColumnLook look{std::move(caption), color, std::nullopt};
    if (QString why = refusalOf([&] { p.checkTimeColumnLook(column, look); }); !why.isEmpty())
        return refuse<SetTimeColumnLookCommand>(why);
    const ElementsList& list = p.elements();
    // The same caption and colour give no command.
    if (list.tippingTimeColumnCaptions(column) == look.caption &&
        list.tippingTimeColumnColors(column) == look.color)
        return {};
    return made(new SetTimeColumnLookCommand(session, column, std::move(look)));
}

SetTimeColumnLookCommand::SetTimeColumnLookCommand(EditSession& session, int column,
                                                   Project::TimeColumnLook look)
    : EditCommand(session, QStringLiteral("Change tipping-time column")), m_column(column),
      m_other(std::move(look))
{
}

void SetTimeColumnLookCommand::redo()
{
    // setTimeColumnLook returns the look it replaced, so the same call serves as undo.
    m_other = project().setTimeColumnLook(m_column, m_other);
    // A rename reaches the companion scenario too.
    ProjectChange change = changeOf(Kind::Columns, Shape::InPlace, m_column);
    // When the returned look names a scenario differently from the one stored now, the companion
    // scenario was renamed as well and is announced too.
    if (m_other.scenarioName &&
        *m_other.scenarioName != project().scenarios().scenarioName(m_column))
        change.with(partOf(Kind::Scenarios, Shape::InPlace, {m_column}));
    announce(change);
}

// --- Calculated cost columns ---

CommandOrRefusal<AddCostColumnCommand>
AddCostColumnCommand::create(EditSession& session, std::int32_t timeColumn, std::int32_t year)
{
    const Project& p = session.project();
    // The cost column is built first so that the core can check the pair of tipping-time column
    // and year.
    const CalculatedCostCol column(timeColumn, year);
    if (QString why = refusalOf([&] { p.checkCalculatedCostCol(column); }); !why.isEmpty())
        return refuse<AddCostColumnCommand>(why);
    return made(new AddCostColumnCommand(session, column));
}

AddCostColumnCommand::AddCostColumnCommand(EditSession& session, CalculatedCostCol column)
    : EditCommand(session, QStringLiteral("Add cost column")), m_column(column)
{
}

void AddCostColumnCommand::redo()
{
    // The new cost column is appended, so it always sits at the last index.
    project().addCalculatedCostCol(m_column.timeColumn(), m_column.year());
    announce(changeOf(Kind::CostColumns, Shape::Inserted,
                      static_cast<int>(project().calculatedCostCols().size()) - 1));
}

void AddCostColumnCommand::undo()
{
    // Undo removes the last cost column, relying on redo having appended it.
    const int index = static_cast<int>(project().calculatedCostCols().size()) - 1;
    project().deleteCalculatedCostCol(index);
    announce(changeOf(Kind::CostColumns, Shape::Removed, index));
}

CommandOrRefusal<EditCostColumnCommand> EditCostColumnCommand::create(EditSession& session,
                                                                      int index,
                                                                      std::int32_t timeColumn,
                                                                      std::int32_t year)
{
    const Project& p = session.project();
    // The index is checked before the list is read below.
    if (!isCostColumn(p, index))
        return refuse<EditCostColumnCommand>(noCostColumn(index));
    const CalculatedCostCol column(timeColumn, year);
    if (QString why = refusalOf([&] { p.checkCalculatedCostCol(column); }); !why.isEmpty())
        return refuse<EditCostColumnCommand>(why);
    // An identical column and year give no command.
    if (p.calculatedCostCols()[static_cast<std::size_t>(index)] == column)
        return {};
    return made(new EditCostColumnCommand(session, index, column));
}

EditCostColumnCommand::EditCostColumnCommand(EditSession& session, int index,
                                             CalculatedCostCol column)
    : EditCommand(session, QStringLiteral("Change cost column")), m_index(index), m_other(column)
{
}

void EditCostColumnCommand::redo()
{
    // Swapping with the held column lets undo simply call redo.
    m_other = project().setCalculatedCostCol(m_index, m_other);
    announce(changeOf(Kind::CostColumns, Shape::InPlace, m_index));
}

CommandOrRefusal<DeleteCostColumnCommand> DeleteCostColumnCommand::create(EditSession& session,
                                                                          int index)
{
    const Project& p = session.project();
    if (!isCostColumn(p, index))
        return refuse<DeleteCostColumnCommand>(noCostColumn(index));
    // The column is copied at creation time so that undo can put it back.
    return made(new DeleteCostColumnCommand(
        session, index, p.calculatedCostCols()[static_cast<std::size_t>(index)]));
}

DeleteCostColumnCommand::DeleteCostColumnCommand(EditSession& session, int index,
                                                 CalculatedCostCol column)
    : EditCommand(session, QStringLiteral("Delete cost column")), m_index(index), m_column(column)
{
}

void DeleteCostColumnCommand::redo()
{
    project().deleteCalculatedCostCol(m_index);
    announce(changeOf(Kind::CostColumns, Shape::Removed, m_index));
}

void DeleteCostColumnCommand::undo()
{
    CalculatedCostColList& columns = project().calculatedCostCols();
    // Undo inserts directly into the list at the old index, and then marks the action grid changed
    // itself.
    columns.insert(columns.begin() + m_index, m_column);
    project().setActionGridIsDirty(true);
    announce(changeOf(Kind::CostColumns, Shape::Inserted, m_index));
}

} // namespace vantrel
