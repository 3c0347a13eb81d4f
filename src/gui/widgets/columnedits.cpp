// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/columnedits.h"

#include "editsession.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "widgets/columndialogs.h"
#include "widgets/page.h"
#include "widgets/scenarioform.h"
#include "widgets/widgetsupport.h"

namespace vantrel::columnedits {

// Opens a shared dialog from the page context on a column or a scenario. When the user accepts, it
// hands the matching command to pushOrShow on the edit session as one undoable step. Each function
// returns without a word when no project is open or the index is out of range. The dialog is
// filled from the project before every showing.
void editTimeColumn(PageContext& context, QWidget* parent, int column)
{
    if (!context.hasProject())
        return;
    const Project& project = context.project();
    const ElementsList& list = project.elements();
    if (column < 0 || column >= list.tippingTimeValuesCount())
        return;
    TimeColumnSettingsForm& form = context.timeColumnForm();
    form.setUp(toQString(list.tippingTimeColumnCaptions(column)),
               list.tippingTimeColumnColors(column), project.canDeleteTimeColumn(column));
    // Cancel leaves the project untouched; an accepted dialog is either a deletion or a new
    // caption and colour, told apart by userDeleteColumn.
    if (context.dialogs().exec(form) != QDialog::Accepted)
        return;
    EditSession& session = context.session();
    if (form.userDeleteColumn())
        pushOrShow(session, &context.dialogs(), parent,
                   DeleteTimeColumnCommand::create(session, column));
    else
        pushOrShow(session, &context.dialogs(), parent,
                   SetTimeColumnLookCommand::create(session, column, toStdString(form.columnName()),
                                                    form.chartLineColor()));
}

void editScenario(PageContext& context, QWidget* parent, int scenario, bool withValues)
{
    if (!context.hasProject())
        return;
    const Project& project = context.project();
    const ScenarioTable& table = project.scenarios();
    if (scenario < 0 || scenario >= table.scenarioCount())
        return;
    const bool conditionBased = project.elements().pathwayType() == PathwayType::ConditionBased;
    AddScenarioForm& form = context.scenarioForm();
    // The two callbacks let the form check values and settings against the table and project as
    // they stand. They capture those by reference and the scenario index by value, so they hold
    // only while this call lasts.
    form.setUp(
        table.settings(scenario), table.valueList(scenario), table.beginYear(),
        withValues && table.year0ValueEditable(false), withValues && conditionBased,
        !withValues || context.costsAnalysisVisible(),
        [&table](const ScenarioValueList& values) { return table.valueListProblem(values); },
        [&project, scenario](const ScenarioTable::ScenarioSettings& settings) {
            return EditScenarioCommand::settingsProblem(project, scenario, settings);
        });
    if (context.dialogs().exec(form) != QDialog::Accepted)
        return;
    EditSession& session = context.session();
    // The settings and values are read from the form only after it is accepted, and they go into
    // the project as a single EditScenarioCommand.
    pushOrShow(session, &context.dialogs(), parent,
               EditScenarioCommand::create(session, scenario, form.settings(), form.valueList()));
}

} // namespace vantrel::columnedits
