// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/scenarios/scenariodialogs.h"

#include "model/projectyears.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace vantrel {

DeleteScenarioDialogForm::DeleteScenarioDialogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("deleteScenarioDialogForm"));
    setWindowTitle(QStringLiteral("Delete Scenario"));
    // Not editable, so only a listed name can be chosen and the index always refers to the list
    // given.
    m_names = new QComboBox;
    m_names->setObjectName(QStringLiteral("scenarioComboBox"));
    m_names->setEditable(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Scenario to delete")));
    layout->addWidget(m_names);
    layout->addWidget(okCancelButtons(this));
}

void DeleteScenarioDialogForm::setScenarioNames(const QStringList& names)
{
    m_names->clear();
    m_names->addItems(names);
    // An empty list leaves no current item, so selectedScenario reports -1; otherwise the first
    // name is preselected.
    m_names->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

int DeleteScenarioDialogForm::selectedScenario() const
{
    // The position in the list passed to setScenarioNames; the caller maps it back in the same
    // order.
    return m_names->currentIndex();
}

BeginTimeDialog::BeginTimeDialog(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("beginTimeDialog"));
    setWindowTitle(QStringLiteral("Specify Timeframe"));
    m_beginYear = new WholeNumberSpinBox;
    m_beginYear->setObjectName(QStringLiteral("beginYearEdit"));
    // The begin year is typed only, without spin buttons, within plus or minus
    // ProjectYears::MaxAbsYear.
    m_beginYear->setRange(-ProjectYears::MaxAbsYear, ProjectYears::MaxAbsYear);
    m_beginYear->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_beginYear->setAlignment(Qt::AlignRight);
    m_timeSteps = new WholeNumberSpinBox;
    m_timeSteps->setObjectName(QStringLiteral("timeStepsEdit"));
    // The project keeps at most MaxYearSpan year rows, begin year included.
    m_timeSteps->setRange(1, ProjectYears::MaxYearSpan - 1);
    m_endYear = new QLabel;
    m_endYear->setObjectName(QStringLiteral("endYearLabel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Enter Begin Year"), m_beginYear);
    form->addRow(QStringLiteral("Time Steps"), m_timeSteps);
    form->addRow(QStringLiteral("End Year"), m_endYear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));

    // Either editor changing refreshes the end-year label, which is always begin year plus time
    // steps.
    connect(m_beginYear, &QSpinBox::valueChanged, this, &BeginTimeDialog::showEndYear);
    connect(m_timeSteps, &QSpinBox::valueChanged, this, &BeginTimeDialog::showEndYear);
    // Fills the label once, before any value changes.
    showEndYear();
}

void BeginTimeDialog::setBeginYearEndYear(int beginYear, int endYear)
{
    m_beginYear->setValue(beginYear);
    // Steps are stored, not the end year. The spin box clamps to its range, so an end year at or
    // before the begin year shows as one step: begin 2020 and end 2020 give 0, clamped to 1, and
    // the dialog then reports 2021.
    m_timeSteps->setValue(endYear - beginYear);
    // Called again because setValue emits nothing when the value is unchanged, and the label must
    // still match.
    showEndYear();
}

void BeginTimeDialog::setAllowBeginYearEdit(bool allow)
{
    m_beginYear->setEnabled(allow);
}

void BeginTimeDialog::accept()
{
    // Both typed texts are checked before closing; on refusal the dialog stays open with the
    // editors as typed.
    if (typedNumbersAccepted(this, {m_beginYear, m_timeSteps}, m_dialogs))
        QDialog::accept();
}

int BeginTimeDialog::beginYear() const
{
    return m_beginYear->value();
}

int BeginTimeDialog::endYear() const
{
    // Derived from the two editors, e.g. begin 2020 with 30 steps gives 2050.
    return m_beginYear->value() + m_timeSteps->value();
}

void BeginTimeDialog::showEndYear()
{
    m_endYear->setText(QString::number(endYear()));
}

} // namespace vantrel
