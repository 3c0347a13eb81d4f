// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notifier.h"
#include "selection.h"

#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>
#include <memory>
#include <string>

namespace vantrel {

class Project;

/// One open project with its edit history: the project, its undo stack, the notifier that says
/// what each step changed and the selection. The views get the project read-only; the commands
/// pushed here are the only writers.
class EditSession : public QObject {
    Q_OBJECT
public:
    explicit EditSession(std::unique_ptr<Project> project, QObject* parent = nullptr);
    ~EditSession() override;

    const Project& project() const { return *m_project; }
    QUndoStack& undoStack() { return m_undoStack; }
    const QUndoStack& undoStack() const { return m_undoStack; }
    Notifier& notifier() { return m_notifier; }
    Selection& selection() { return m_selection; }
    const Selection& selection() const { return m_selection; }

    /// Runs a command and keeps it for undo. A command that changes nothing should not be
    /// pushed; see the commands' own factories.
    void push(QUndoCommand* command) { m_undoStack.push(command); }

    /// Whether the project differs from what was last opened or saved. Undoing back to that
    /// state leaves nothing to save.
    bool isModified() const { return !m_undoStack.isClean(); }

    /// Writes the project and marks this state as saved; the history stays, so undo goes on
    /// working. Throws FileError and changes nothing when the file cannot be written.
    void save(const std::string& path);

    /// Whether a project put in place is what its file holds, or work not yet saved (a state
    /// recovered after a crash).
    enum class Saved { Yes, No };

    /// Puts another project in place of this one, with an empty history and nothing selected.
    /// With `Saved::No` it counts as changed until it is saved; undo never reaches a state that
    /// counts as saved.
    void replaceProject(std::unique_ptr<Project> project, Saved saved = Saved::Yes);

signals:
    /// Whether there are unsaved changes, each time that changes.
    void modifiedChanged(bool modified);

private:
    friend class EditCommand;
    Project& editableProject() { return *m_project; }

    std::unique_ptr<Project> m_project;
    QUndoStack m_undoStack;
    Notifier m_notifier;
    Selection m_selection;
};

/// Base of every command: reaches the project for writing and announces what it changed.
class EditCommand : public QUndoCommand {
public:
    EditCommand(EditSession& session, const QString& text) : QUndoCommand(text), m_session(session)
    {
    }

protected:
    Project& project() { return m_session.editableProject(); }
    const Project& project() const { return m_session.project(); }
    void announce(const ProjectChange& change) { m_session.notifier().announce(change); }
    /// Announces that one element was inserted or removed at a list position.
    void announceElement(ProjectChange::Kind kind, std::int32_t id, int position)
    {
        announce(ProjectChange(ProjectChange::Part{
            kind, ProjectChange::Shape::InPlace, {elementId(id)}, {}, {position}}));
    }
    EditSession& session() { return m_session; }

private:
    EditSession& m_session;
};

} // namespace vantrel
