// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

class QTableView;

namespace vantrel {

class DialogProvider;
class EditSession;
class ScenarioTable;
struct ProjectChange;

/// What both tables of the scenario screen share: one column per scenario after a first column,
/// captioned with the scenario's name in its colour, read from the scenario table.
class ScenarioColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(const ScenarioTable* table, char decimalSeparator);
    /// Called when the scenarios or the timeframe changed.
    void refresh();

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    const ScenarioTable* m_table = nullptr;
    char m_decimalSeparator = '.';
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
};

/// The five economic parameters of every scenario, in the same columns. An edited parameter is
/// one undoable step.
class ScenarioParametersModel : public ScenarioColumnsModel {
    Q_OBJECT
public:
    using ScenarioColumnsModel::ScenarioColumnsModel;
    /// Where edits go; none leaves the table read-only.
    void setSession(EditSession* session, DialogProvider* dialogs);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
};

/// The scenario screen: the values table, and below it the parameters table while the cost
/// analysis is shown. The two scroll together sideways. A click on a scenario's caption asks to
/// edit that scenario.
class ScenarioFrame : public QWidget {
    Q_OBJECT
public:
    explicit ScenarioFrame(QWidget* parent = nullptr);

    void setSession(EditSession* session, DialogProvider* dialogs, char decimalSeparator);
    void setCostsAnalysisVisible(bool visible);

    /// Asks for a file and writes both tables as CSV; `initialDir` comes in as the folder to
    /// start in and goes out as the folder of the chosen file.
    void userExport(QString& initialDir);

    QTableView* valuesView() const { return m_values; }
    QTableView* parametersView() const { return m_parameters; }

signals:
    /// The user clicked the caption of scenario `scenario` (from 0).
    void scenarioCaptionClicked(int scenario);

private:
    void projectChanged(const ProjectChange& change);

    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
    ScenarioValuesModel* m_valuesModel = nullptr;
    ScenarioParametersModel* m_parametersModel = nullptr;
    QTableView* m_values = nullptr;
    QTableView* m_parameters = nullptr;
    char m_decimalSeparator = '.';
};

} // namespace vantrel
