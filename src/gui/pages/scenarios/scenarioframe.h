// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariochart.h"
#include "widgets/followingmodel.h"
#include "widgets/page.h"

#include <QString>

class QComboBox;
class QSplitter;
class QTableView;

namespace vantrel {

class BeginTimeDialog;
class DeleteScenarioDialogForm;
class ScenarioChartView;
class ScenarioTable;

/// What both tables of the scenario screen share: one column per scenario after a first column,
/// captioned with the scenario's name in its colour, read from the scenario table. Scenarios
/// added and deleted come and go as columns, years as rows.
class ScenarioColumnsModel : public FollowingTableModel {
    Q_OBJECT
public:
    explicit ScenarioColumnsModel(PageContext& context, QObject* parent = nullptr);
    void setDecimalSeparator(char separator);
    /// Fills the model from the project as a new table; the page calls it once the model is made.
    void reset();

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    const ScenarioTable& table() const;
    /// Rows the model has in a table with `years` year rows.
    virtual int rowsFor(int years) const = 0;
    /// What the first column holds, for a screen reader.
    virtual QString firstColumnName() const = 0;

    PageContext& m_context;
    char m_decimalSeparator = '.';
    /// The numbers of scenarios and rows the views were last told of.
    int m_scenarios = 0;
    int m_rows = 0;

private:
    void projectChanged(const ProjectChange& change);
};

/// The yearly values of every scenario: a year column and one column per scenario. Rows up to a
/// scenario's last value are grey, values entered by the user or read from the file bold.
/// Read-only: the dialogs change the values.
class ScenarioValuesModel : public ScenarioColumnsModel {
    Q_OBJECT
public:
    using ScenarioColumnsModel::ScenarioColumnsModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    int rowsFor(int years) const override { return years; }
    QString firstColumnName() const override { return QStringLiteral("Year"); }
};

/// The five economic parameters of every scenario, in the same columns. An edited parameter is
/// one undoable step.
class ScenarioParametersModel : public ScenarioColumnsModel {
    Q_OBJECT
public:
    using ScenarioColumnsModel::ScenarioColumnsModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

protected:
    int rowsFor(int years) const override;
    QString firstColumnName() const override { return QStringLiteral("Parameter"); }
};

/// The scenario screen: the values table, and below it the parameters table while the cost
/// analysis is shown, and beside them the scenario chart with the tipping conditions the
/// series reach. The two tables scroll together sideways. A click on a scenario's caption edits
/// that scenario. The page owns the scenario commands: the timeframe, adding a scenario (a
/// tipping-time column in a time-based project) and deleting one.
class ScenarioFrame : public Page {
    Q_OBJECT
public:
    explicit ScenarioFrame(PageContext& context, QWidget* parent = nullptr);

    bool showsElementChooser() const override { return false; }
    /// Asks for a file and writes both tables as CSV.
    void exportScreen() override;

    void setBeginYear();
    void addScenario();
    void deleteScenario();
    /// Replaces the scenarios by those of a sheet the user chooses, as one step to undo.
    void importScenarios();

    QTableView* valuesView() const { return m_values; }
    QTableView* parametersView() const { return m_parameters; }
    ScenarioChartView* chartView() const { return m_chart; }
    QComboBox* conditionFilterBox() const { return m_conditions; }

protected:
    void draw() override;
    /// Only the selected pathway's conditions depend on the selection.
    bool showsSelection() const override;
    void updateCommands() override;

private:
    scenariochart::ConditionFilter conditionFilter() const;

    ScenarioValuesModel* m_valuesModel = nullptr;
    ScenarioParametersModel* m_parametersModel = nullptr;
    QTableView* m_values = nullptr;
    QTableView* m_parameters = nullptr;
    ScenarioChartView* m_chart = nullptr;
    QComboBox* m_conditions = nullptr;
    QSplitter* m_splitter = nullptr;
    QAction* m_setBeginYearAction = nullptr;
    QAction* m_addScenarioAction = nullptr;
    QAction* m_deleteScenarioAction = nullptr;
    QAction* m_importScenariosAction = nullptr;
    BeginTimeDialog* m_beginTimeDialog = nullptr;
    DeleteScenarioDialogForm* m_deleteScenarioForm = nullptr;
};

} // namespace vantrel
