// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/columndialogs.h"

#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace vantrel {

// Two modal dialogs for editing a column: one sets a tipping-time column's caption and line
// colour, the other the time column and year a cost column is calculated from. Each also has a
// delete button that closes the dialog as accepted with a flag set. A caller fills a dialog with
// setUp before each showing, which clears that flag, and reads the results through the getters
// once the dialog is accepted. Colour choice and warnings go through the DialogProvider passed in.
// The cost dialog checks the typed year in accept before it closes.
TimeColumnSettingsForm::TimeColumnSettingsForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("timeColumnSettingsForm"));
    setWindowTitle(QStringLiteral("Color"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("columnNameEdit"));
    m_name->setValidator(new XmlTextValidator(m_name));
    m_colorButton = sideButton(QStringLiteral("Color"), "colorButton");
    m_deleteButton = sideButton(QStringLiteral("Delete this Time Column"), "deleteColumnButton");
    m_buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Name of time column")));
    layout->addWidget(m_name);
    layout->addWidget(m_colorButton);
    layout->addWidget(m_deleteButton);
    layout->addWidget(m_buttons);

    // Ok is checked again on each change of the name, so it is never enabled while the name is
    // empty.
    connect(m_name, &QLineEdit::textChanged, this, &TimeColumnSettingsForm::updateOkState);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // chooseColor gives nothing when the user cancels, so the colour and the button keep their
        // earlier values.
        if (const auto color = m_dialogs.chooseColor(this, toQColor(m_color))) {
            m_color = fromQColor(*color);
            showColor();
        }
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        // Delete closes the dialog as accepted, not rejected, so a caller that checks for Accepted
        // must then read userDeleteColumn to tell a deletion from an edit.
        m_userDeleteColumn = true;
        QDialog::accept();
    });
}

void TimeColumnSettingsForm::setUp(const QString& name, Color color, bool canDelete)
{
    // The flag is cleared on each setUp, so a deletion chosen in an earlier showing of the same
    // form does not carry over.
    m_userDeleteColumn = false;
    m_name->setText(name);
    m_color = color;
    showColor();
    setCanDeleteColumn(canDelete);
    // Called directly so that Ok matches the new name whether or not setText signalled a change.
    updateOkState();
    // Focus and a full selection let the user type a new name straight over the old one.
    m_name->setFocus();
    m_name->selectAll();
}

void TimeColumnSettingsForm::setCanDeleteColumn(bool canDelete)
{
    m_deleteButton->setEnabled(canDelete);
}

QString TimeColumnSettingsForm::columnName() const
{
    return m_name->text();
}

void TimeColumnSettingsForm::showColor()
{
    // The button's text is drawn in the chosen colour; for example, black gives "color: #000000;
    // font-weight: bold;".
    m_colorButton->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(toQColor(m_color).name()));
}

void TimeColumnSettingsForm::updateOkState()
{
    // A name of only spaces trims to empty and keeps Ok disabled.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_name->text().trimmed().isEmpty());
}

CostColDialog::CostColDialog(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("costColDialog"));
    setWindowTitle(QStringLiteral("Costs Column"));
    m_timeColumn = new QComboBox;
    m_timeColumn->setObjectName(QStringLiteral("timeColumnComboBox"));
    m_timeColumn->setEditable(false);
    m_year = new WholeNumberSpinBox;
    m_year->setObjectName(QStringLiteral("yearEdit"));
    // The full int range lets any year be typed; the one year the file cannot keep, -1, is refused
    // in accept, not by the range.
    m_year->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_year->setAlignment(Qt::AlignRight);
    m_deleteButton = sideButton(QStringLiteral("Delete this Cost Column"), "deleteColumnButton");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Based on time column"), m_timeColumn);
    form->addRow(QStringLiteral("Costs calculated for year"), m_year);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_deleteButton);
    layout->addWidget(okCancelButtons(this));

    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        m_userDeleteColumn = true;
        // Calls the base accept directly, so a deletion skips the year check in the overridden
        // accept.
        QDialog::accept();
    });
}

void CostColDialog::setUp(const QString& caption, const QStringList& columnCaptions, int timeColumn,
                          int year, bool canDelete)
{
    m_userDeleteColumn = false;
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Costs Column") : caption);
    m_timeColumn->clear();
    m_timeColumn->addItems(columnCaptions);
    const bool listed = timeColumn >= 0 && timeColumn < columnCaptions.size();
    // For example, with captions {"A", "B"} and timeColumn 5 the first item is selected; with no
    // captions the box keeps no selection, and timeColumn() then returns -1.
    m_timeColumn->setCurrentIndex(listed ? timeColumn : (columnCaptions.isEmpty() ? -1 : 0));
    m_year->setValue(year);
    setCanDeleteColumn(canDelete);
    m_year->setFocus();
    m_year->selectAll();
}

void CostColDialog::setCanDeleteColumn(bool canDelete)
{
    m_deleteButton->setEnabled(canDelete);
}

int CostColDialog::timeColumn() const
{
    return m_timeColumn->currentIndex();
}

int CostColDialog::year() const
{
    return m_year->value();
}

void CostColDialog::accept()
{
    // Leaves the dialog open when typedNumbersAccepted refuses the year entry.
    if (!typedNumbersAccepted(this, {m_year}, m_dialogs))
        return;
    // The project file reads year -1 as a cost column without a year and leaves it out on
    // reopening, so the column would be lost.
    if (year() == -1) {
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("The year -1 cannot be kept in the project file. "
                                         "Please choose another year."));
        // Focus returns to the year and the dialog stays open, so the user can pick another year.
        m_year->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace vantrel
