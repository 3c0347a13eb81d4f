// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariotable.h"

#include <QDialog>
#include <QTableWidget>
#include <array>
#include <functional>
#include <optional>

class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vantrel {

class DialogProvider;
class NumberSpinBox;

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
    /// The selected block of cells as lines of tab-separated texts, as the clipboard takes it.
    QString selectedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepSpareRows(int filledRow);
};

/// "Add Scenario": a scenario's name, colour, yearly values and economic parameters. Serves
/// adding and editing. OK checks what was typed (numbers by the program's one rule, and the list
/// as the scenario table would take it); a refusal is shown, the dialog stays open with
/// everything typed and the bad row is selected.
class AddScenarioForm : public QDialog {
    Q_OBJECT
public:
    /// The table's judgement of a value list: the bad row and why, or nothing.
    using ListCheck =
        std::function<std::optional<ScenarioTable::ValueListProblem>(const ScenarioValueList&)>;
    /// The step's judgement of the name and parameters: what is wrong and where, or nothing.
    using SettingsCheck = std::function<std::optional<ScenarioTable::SettingsProblem>(
        const ScenarioTable::ScenarioSettings&)>;

    explicit AddScenarioForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Fills the dialog. The first row of the list shows `beginYear`, never editable; its value
    /// comes from the list when the list starts at the begin year and may be typed only when
    /// `year0Editable`. `check` judges the list on OK.
    void setUp(const ScenarioTable::ScenarioSettings& settings, const ScenarioValueList& values,
               int beginYear, bool year0Editable, bool valuesVisible, bool costsAnalysisVisible,
               ListCheck check = {}, SettingsCheck settingsCheck = {});
    /// Name, colour (none while the user chose none) and parameters.
    ScenarioTable::ScenarioSettings settings() const;
    /// Every row of the grid, blank ones included, starting with the begin-year row; numbers
    /// typed by the program's one rule are given as the table reads them.
    ScenarioValueList valueList() const;

    void accept() override;

    ScenarioValueGrid* grid() const { return m_grid; }

private:
    void showColor();
    /// The first row whose year or value is not a number by the rule for typed numbers, with
    /// the message; nothing when every row is.
    std::optional<ScenarioTable::ValueListProblem> typingProblem() const;
    void selectRow(int row);

    DialogProvider& m_dialogs;
    Color m_color = colors::Black;
    ListCheck m_check;
    SettingsCheck m_settingsCheck;
    QLineEdit* m_name = nullptr;
    QPushButton* m_colorButton = nullptr;
    QGroupBox* m_valuesGroup = nullptr;
    ScenarioValueGrid* m_grid = nullptr;
    QGroupBox* m_costsGroup = nullptr;
    std::array<NumberSpinBox*, ScenarioTable::ParameterCount> m_parameters{};
};

} // namespace vantrel
