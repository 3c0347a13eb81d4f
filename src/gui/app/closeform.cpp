// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closeform.h"

#include "app/dialogprovider.h"
#include "app/pathwayfiledialog.h"
#include "app/widgetsupport.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Shows the quit-with-unsaved-changes dialog, whose reason line and save button follow
// setFileName, and accepts only after a successful save or a confirmed discard. Both save buttons
// lead to saveAndClose, which calls the caller's save function and keeps the dialog open if it
// fails; "Cancel exit" rejects.
QPushButton* addButton(QVBoxLayout* layout, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    layout->addWidget(button);
    return button;
}

} // namespace

CloseForm::CloseForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("closeForm"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_reason = new QLabel;
    m_reason->setObjectName(QStringLiteral("reasonLabel"));
    m_reason->setWordWrap(true);
    layout->addWidget(m_reason);
    m_saveButton = addButton(layout, QStringLiteral("Save Pathway File"), "saveButton");
    QPushButton* saveAs = addButton(layout, QStringLiteral("Save Pathway As..."), "saveAsButton");
    QPushButton* cancel = addButton(layout, QStringLiteral("Cancel exit"), "cancelExitButton");
    QPushButton* exit = addButton(layout, QStringLiteral("Exit without save"), "exitButton");
    setMinimumWidth(320);

    connect(m_saveButton, &QPushButton::clicked, this, &CloseForm::saveToFile);
    connect(saveAs, &QPushButton::clicked, this, &CloseForm::saveAs);
    connect(cancel, &QPushButton::clicked, this, &CloseForm::reject);
    connect(exit, &QPushButton::clicked, this, &CloseForm::exitWithoutSave);
    // Starts in the no-file state, with save disabled and the new-project text, until the caller
    // sets a name.
    setFileName({});
}

void CloseForm::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    m_saveButton->setEnabled(!fileName.isEmpty());
    m_reason->setText(
        fileName.isEmpty()
            ? QStringLiteral("This new project has unsaved changes.")
            : QStringLiteral("%1 has unsaved changes.").arg(QFileInfo(fileName).fileName()));
}

void CloseForm::saveToFile()
{
    // Repeats the disabled-button rule so a click can never save to an empty path.
    if (!m_fileName.isEmpty())
        saveAndClose(m_fileName);
}

void CloseForm::saveAs()
{
    const auto choice = m_dialogs.saveFile(this, pathwayFileDialogOptions({}));
    if (choice)
        saveAndClose(choice->path);
}

void CloseForm::saveAndClose(const QString& path)
{
    // With no save function set nothing happens and the dialog stays; it accepts only when
    // runReportingErrors reports that the save completed.
    if (m_save && runReportingErrors(m_dialogs, this, [&] { m_save(path); }))
        accept();
}

void CloseForm::exitWithoutSave()
{
    // The question defaults to Cancel; any answer but Ok leaves the dialog open.
    const auto answer = m_dialogs.question(
        this, QStringLiteral("File not saved. All edits will be lost. Continue to exit?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        accept();
}

} // namespace vantrel
