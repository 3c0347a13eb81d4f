// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapcommands.h"

#include "project/project.h"

namespace vantrel {

// Makes a change of the map settings one undoable step. create skips settings equal to the current
// ones. The command keeps the old and new settings, and whether the graphics settings were marked
// dirty before the change.
SetMapSettingsCommand* SetMapSettingsCommand::create(EditSession& session, MapSettings settings)
{
    if (settings == session.project().graphics().mapSettings())
        return nullptr;
    return new SetMapSettingsCommand(session, std::move(settings));
}

SetMapSettingsCommand::SetMapSettingsCommand(EditSession& session, MapSettings settings)
    : EditCommand(session, QStringLiteral("Change map settings")),
      m_old(session.project().graphics().mapSettings()), m_new(std::move(settings)),
      m_oldDirty(session.project().graphicsSettingIsDirty())
{
}

void SetMapSettingsCommand::apply(const MapSettings& settings, bool dirty)
{
    project().graphics().setMapSettings(settings);
    // Redo always marks the graphics settings dirty; undo puts back the earlier flag, so undoing
    // to the old settings leaves it as it was.
    project().setGraphicsSettingIsDirty(dirty);
    announce(ProjectChange::of(ProjectChange::Kind::MapSettings));
}

void SetMapSettingsCommand::redo()
{
    apply(m_new, true);
}

void SetMapSettingsCommand::undo()
{
    apply(m_old, m_oldDirty);
}

} // namespace vantrel
