// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace vantrel {

class DialogProvider;

/// The start dialog's answer.
enum class OpenActions { Close, OpenPathway, NewConditionPathway, NewTimePathway };

/// The start dialog: open the project file named on the command line or another one, start an
/// empty condition-based or time-based project, or quit.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Offers the file named on the command line, as the bytes of its name; empty for none (the
    /// "Open" button is then disabled).
    void setCommandLineFile(const QByteArray& path);
    /// Opening the offered file failed: Return no longer opens it again.
    void commandLineFileFailed();

    OpenActions action() const { return m_action; }
    void setAction(OpenActions action) { m_action = action; }
    QString fileName() const { return m_fileName; }
    /// The chosen file as the bytes of its name: file names on Linux are bytes, and one that is
    /// not valid UTF-8 must still open and save under its own name.
    QByteArray fileNameBytes() const { return m_fileNameBytes; }

    /// Closing the dialog any other way than through its buttons quits.
    void reject() override;

    /// The build date in the user's short date format.
    static QString compileDate();

private:
    void finish(OpenActions action);
    void openCommandLineFile();
    void openExistingFile();

    DialogProvider& m_dialogs;
    OpenActions m_action = OpenActions::Close;
    QString m_fileName;
    QByteArray m_commandLineFile;
    QByteArray m_fileNameBytes;
    QPushButton* m_openButton = nullptr;
};

} // namespace vantrel
