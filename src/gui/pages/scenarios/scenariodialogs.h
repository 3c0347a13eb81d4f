// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

namespace vantrel {

class DialogProvider;
class WholeNumberSpinBox;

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
    explicit BeginTimeDialog(DialogProvider& dialogs, QWidget* parent = nullptr);

    void setBeginYearEndYear(int beginYear, int endYear);
    /// The begin year may change only while no scenario holds values in its years.
    void setAllowBeginYearEdit(bool allow);
    int beginYear() const;
    int endYear() const;

    /// Refuses a text that is not a whole number with a message; the dialog stays open.
    void accept() override;

private:
    void showEndYear();

    DialogProvider& m_dialogs;
    WholeNumberSpinBox* m_beginYear = nullptr;
    WholeNumberSpinBox* m_timeSteps = nullptr;
    QLabel* m_endYear = nullptr;
};

} // namespace vantrel
