// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "map/pathwaygraphics.h"

namespace vantrel {

/// Sets all the map's settings at once, as the settings dialog's OK does. Confirming counts as
/// a change of the settings even when every value stayed the same.
class SetMapSettingsCommand : public EditCommand {
public:
    SetMapSettingsCommand(EditSession& session, MapSettings settings);
    void redo() override;
    void undo() override;

private:
    void apply(const MapSettings& settings, bool dirty);

    MapSettings m_old;
    MapSettings m_new;
    bool m_oldDirty;
};

} // namespace vantrel
