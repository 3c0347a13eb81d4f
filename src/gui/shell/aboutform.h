// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/recoverystore.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vantrel {

class DialogProvider;
class RecentFiles;

/// The start dialog's answer.
enum class OpenActions {
    Close,
    OpenPathway,
    NewConditionPathway,
    NewTimePathway,
    /// Work kept in a recovery file (`chosenRecovery`).
    RestoreRecovery
};

/// The start dialog: open the project file named on the command line, a recent one or another
/// one, start an empty condition-based or time-based project, take up work that was not saved,
/// or quit.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Offers the file named on the command line, as the bytes of its name; empty for none (the
    /// "Open" button is then disabled).
    void setCommandLineFile(const QByteArray& path);
    /// Opening the offered file failed: Return no longer opens it again.
    void commandLineFileFailed();
    /// Lists the recent files; one that is gone is taken off the list when chosen.
    void setRecentFiles(RecentFiles* recent);
    /// Lists the work kept in recovery files; the list is hidden when there is none.
    void setRecoveryEntries(std::vector<RecoveryEntry> entries);
    /// The recovery file chosen, for `OpenActions::RestoreRecovery`.
    const RecoveryEntry& chosenRecovery() const { return m_chosenRecovery; }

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
    void fillRecentList();
    void recentChosen(QListWidgetItem* item);
    void recoveryChosen(QListWidgetItem* item);
    bool eventFilter(QObject* watched, QEvent* event) override;

    DialogProvider& m_dialogs;
    OpenActions m_action = OpenActions::Close;
    QString m_fileName;
    QByteArray m_commandLineFile;
    QByteArray m_fileNameBytes;
    QPushButton* m_openButton = nullptr;
    RecentFiles* m_recent = nullptr;
    std::vector<RecoveryEntry> m_recovery;
    RecoveryEntry m_chosenRecovery;
    QListWidget* m_recentList = nullptr;
    QListWidget* m_recoveryList = nullptr;
    QLabel* m_recoveryLabel = nullptr;
};

} // namespace vantrel
