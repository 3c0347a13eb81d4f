// SPDX-License-Identifier: GPL-3.0-or-later
#include "editsession.h"

#include "project/project.h"

namespace vantrel {

EditSession::EditSession(std::unique_ptr<Project> project, QObject* parent)
    : QObject(parent), m_project(std::move(project))
{
    // The five flags of the project count changes since opening or saving; at the clean state
    // there is nothing to save, so they go with it.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            m_project->clearDirtyFlags();
        emit modifiedChanged(!clean);
    });
}

EditSession::~EditSession()
{
    // Commands refer to this session; they go before the project does.
    m_undoStack.clear();
}

void EditSession::save(const std::string& path)
{
    m_project->save(path);
    m_undoStack.setClean();
}

void EditSession::replaceProject(std::unique_ptr<Project> project, Saved saved)
{
    m_undoStack.clear();
    m_selection.clear();
    m_project = std::move(project);
    // Leaving the old project counts as reaching a clean state (whatever watches for unsaved work
    // lets go of it) before the new one says whether it has any.
    m_undoStack.setClean();
    if (saved == Saved::No) {
        m_project->markAllDirty();
        m_undoStack.resetClean();
    }
    m_notifier.announce(ProjectChange::of(ProjectChange::Kind::ProjectReplaced));
}

} // namespace vantrel
