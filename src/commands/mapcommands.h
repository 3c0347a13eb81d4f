// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "map/pathwaygraphics.h"

namespace vantrel {

/// Sets all the map's settings at once, as the settings dialog's OK does.
class SetMapSettingsCommand : public EditCommand {
public:
    /// The command for `settings`, or none when the map already has them: OK on a dialog left
    /// as it was is no step.
    static SetMapSettingsCommand* create(EditSession& session, MapSettings settings);
    void redo() override;
    void undo() override;

private:
    SetMapSettingsCommand(EditSession& session, MapSettings settings);
    void apply(const MapSettings& settings, bool dirty);

    MapSettings m_old;
    MapSettings m_new;
    bool m_oldDirty;
};

} // namespace vantrel
