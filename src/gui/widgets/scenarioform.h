// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariotable.h"

#include <QDialog>
#include <QTableWidget>
#include <array>

class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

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

} // namespace vantrel
