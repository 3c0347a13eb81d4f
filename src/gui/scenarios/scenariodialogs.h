// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariotable.h"

#include <QDialog>
#include <QStringList>
#include <QTableWidget>
#include <array>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vantrel {

class DialogProvider;

/// The year/value list of the scenario dialog: a plain text grid that keeps blank rows below
/// the last filled one and takes tab- and line-separated text from the clipboard.
class ScenarioValueGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int InitialRows = 100;
    /// Blank rows kept below the last filled one, so there is always room to type.
    static constexpr int SpareRows = 10;

    explicit ScenarioValueGrid(QWidget* parent = nullptr);

    /// Pastes a block of text at the current cell: lines become rows, tabs columns. Cells that
    /// cannot be edited keep their text.
    void pasteText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepSpareRows(int filledRow);
};

/// "Add Scenario": a scenario's name, colour, yearly values and economic parameters. Serves
/// adding and editing; the caller hands the result to the scenario table, which checks it.
class AddScenarioForm : public QDialog {
    Q_OBJECT
public:
    explicit AddScenarioForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Fills the dialog. The first row of the list shows `beginYear`, never editable; its value
    /// comes from the list when the list starts at the begin year and may be typed only when
    /// `year0Editable`.
    void setUp(const ScenarioTable::ScenarioSettings& settings, const ScenarioValueList& values,
               int beginYear, bool year0Editable, bool valuesVisible, bool costsAnalysisVisible);
    ScenarioTable::ScenarioSettings settings() const;
    /// Every row of the grid, blank ones included, starting with the begin-year row.
    ScenarioValueList valueList() const;

    ScenarioValueGrid* grid() const { return m_grid; }

private:
    void showColor();

    DialogProvider& m_dialogs;
    Color m_color = colors::Black;
    QLineEdit* m_name = nullptr;
    QPushButton* m_colorButton = nullptr;
    QGroupBox* m_valuesGroup = nullptr;
    ScenarioValueGrid* m_grid = nullptr;
    QGroupBox* m_costsGroup = nullptr;
    std::array<QDoubleSpinBox*, ScenarioTable::ParameterCount> m_parameters{};
    /// The parameters as set up: the fields show one decimal, and a value the user did not
    /// touch must come back with all its decimals.
    ScenarioTable::Parameters m_originalParameters{};
};

/// "Delete Scenario": picks one scenario by name.
class DeleteScenarioDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit DeleteScenarioDialogForm(QWidget* parent = nullptr);

    /// Lists the names and selects the first.
    void setScenarioNames(const QStringList& names);
    /// Position of the chosen name; -1 when the list is empty.
    int selectedScenario() const;

private:
    QComboBox* m_names = nullptr;
};

/// "Specify Timeframe": the begin year and the number of years after it.
class BeginTimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit BeginTimeDialog(QWidget* parent = nullptr);

    void setBeginYearEndYear(int beginYear, int endYear);
    /// The begin year may change only while no scenario holds values in its years.
    void setAllowBeginYearEdit(bool allow);
    int beginYear() const;
    int endYear() const;

private:
    void showEndYear();

    QSpinBox* m_beginYear = nullptr;
    QSpinBox* m_timeSteps = nullptr;
    QLabel* m_endYear = nullptr;
};

/// "Color": a tipping-time column's caption and chart line colour, or its removal.
class TimeColumnSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TimeColumnSettingsForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    void setUp(const QString& name, Color color, bool canDelete);
    void setCanDeleteColumn(bool canDelete);
    QString columnName() const;
    Color chartLineColor() const { return m_color; }
    /// Whether the dialog closed through "Delete this Time Column".
    bool userDeleteColumn() const { return m_userDeleteColumn; }

private:
    void showColor();
    void updateOkState();

    DialogProvider& m_dialogs;
    Color m_color = colors::Black;
    bool m_userDeleteColumn = false;
    QLineEdit* m_name = nullptr;
    QPushButton* m_colorButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

/// A calculated cost column: the tipping-time column and the year the costs are computed for,
/// or its removal.
class CostColDialog : public QDialog {
    Q_OBJECT
public:
    explicit CostColDialog(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// An empty caption gives "Costs Column". A time column outside the list selects the first.
    void setUp(const QString& caption, const QStringList& columnCaptions, int timeColumn, int year,
               bool canDelete);
    void setCanDeleteColumn(bool canDelete);
    int timeColumn() const;
    int year() const;
    /// Whether the dialog closed through "Delete this Cost Column".
    bool userDeleteColumn() const { return m_userDeleteColumn; }

    void accept() override;

private:
    DialogProvider& m_dialogs;
    bool m_userDeleteColumn = false;
    QComboBox* m_timeColumn = nullptr;
    QSpinBox* m_year = nullptr;
    QPushButton* m_deleteButton = nullptr;
};

} // namespace vantrel
