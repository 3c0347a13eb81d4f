// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/usersettings.h"

#include <QSettings>

namespace vantrel {

std::unique_ptr<QSettings> userSettings()
{
    // Each call makes a new user-scope settings object that the caller owns; every call reads the
    // same store.
    return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("vantrel"),
                                       QStringLiteral("vantrel"));
}

} // namespace vantrel
