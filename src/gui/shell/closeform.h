// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace vantrel {

class DialogProvider;

/// Asked when the user quits, or leaves the project for another, with unsaved changes: save to
/// the project's file, save under another name, go back, or go on without saving. Accepted
/// means the project may go.
class CloseForm : public QDialog {
    Q_OBJECT
public:
    /// Saves to the project's own file; returns false when the user calls the save off on the
    /// way, throws when the file cannot be written.
    using SaveToFileFunction = std::function<bool()>;
    /// Writes the project to the path chosen; throws when the file cannot be written.
    using SaveAsFunction = std::function<void(const QString&)>;
    /// What leaving the project leads to: the program's end, or another project.
    enum class Purpose { Exit, Switch };

    CloseForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    /// The project's file; empty for a project never saved ("Save Pathway File" is then off).
    /// The dialog's first line names it.
    void setFileName(const QString& fileName);
    void setSaveFunctions(SaveToFileFunction saveToFile, SaveAsFunction saveAs)
    {
        m_saveToFile = std::move(saveToFile);
        m_saveAs = std::move(saveAs);
    }
    Purpose purpose() const { return m_purpose; }
    /// Words the going-back and the going-on buttons and the question for what follows.
    void setPurpose(Purpose purpose);

private:
    void saveToFile();
    void saveAs();
    void exitWithoutSave();
    /// Saves and closes; a failed or called-off save is shown and the dialog stays.
    void saveAndClose(const std::function<bool()>& save);

    DialogProvider& m_dialogs;
    SaveToFileFunction m_saveToFile;
    SaveAsFunction m_saveAs;
    QString m_fileName;
    Purpose m_purpose = Purpose::Exit;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QLabel* m_reason = nullptr;
};

} // namespace vantrel
