// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/closeform.h"

#include "shell/pathwayfiledialog.h"
#include "widgets/dialogprovider.h"
#include "widgets/widgetsupport.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QPushButton* addButton(QVBoxLayout* layout, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    // Return presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    // A minimum height rather than a fixed size lets the buttons widen with the dialog's minimum
    // width.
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
    // The cancel and exit captions start empty; setPurpose below fills them in.
    m_cancelButton = addButton(layout, QString(), "cancelExitButton");
    m_exitButton = addButton(layout, QString(), "exitButton");
    setMinimumWidth(320);

    connect(m_saveButton, &QPushButton::clicked, this, &CloseForm::saveToFile);
    connect(saveAs, &QPushButton::clicked, this, &CloseForm::saveAs);
    connect(m_cancelButton, &QPushButton::clicked, this, &CloseForm::reject);
    connect(m_exitButton, &QPushButton::clicked, this, &CloseForm::exitWithoutSave);
    // These calls set the starting state: no file, so the save button is off and the reason names
    // a new project, and the wording for quitting.
    setFileName({});
    setPurpose(Purpose::Exit);
}

void CloseForm::setPurpose(Purpose purpose)
{
    m_purpose = purpose;
    const bool exit = purpose == Purpose::Exit;
    m_cancelButton->setText(exit ? QStringLiteral("Cancel exit") : QStringLiteral("Cancel"));
    m_exitButton->setText(exit ? QStringLiteral("Exit without save")
                               : QStringLiteral("Continue without save"));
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
    // Does nothing without a file name or a save function. Nothing clicks the button without a
    // file name, because setFileName turns it off then.
    if (!m_fileName.isEmpty() && m_saveToFile)
        saveAndClose(m_saveToFile);
}

void CloseForm::saveAs()
{
    const auto choice = m_dialogs.saveFile(this, pathwayFileDialogOptions({}));
    if (choice && m_saveAs)
        saveAndClose([&] {
            m_saveAs(choice->path);
            return true;
        });
}

void CloseForm::saveAndClose(const std::function<bool()>& save)
{
    bool saved = false;
    // The dialog accepts only when runReportingErrors returns true and the save itself returned
    // true. A save that was called off returns false and leaves the dialog open.
    if (runReportingErrors(m_dialogs, this, [&] { saved = save(); }) && saved)
        accept();
}

void CloseForm::exitWithoutSave()
{
    // Cancel is the default answer, so a stray Return does not throw the edits away.
    const auto answer = m_dialogs.question(
        this,
        m_purpose == Purpose::Exit
            ? QStringLiteral("File not saved. All edits will be lost. Continue to exit?")
            : QStringLiteral("File not saved. All edits will be lost. Continue?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        accept();
}

} // namespace vantrel
