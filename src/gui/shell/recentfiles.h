// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/usersettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace vantrel {

/// The project files opened or saved last, newest first, as absolute paths (the bytes of their
/// names). The list lives in the user's settings alone: every window reads it there and every
/// change is stored at once, so windows running side by side share one list and a crash loses
/// nothing of it.
class RecentFiles {
public:
    static constexpr int MaxCount = 10;

    QList<QByteArray> paths() const;
    /// Puts `path` first, once.
    void add(const QByteArray& path);
    void remove(const QByteArray& path);

    /// How a recent file is listed: its name, then its folder.
    static QString displayText(const QByteArray& path);

private:
    static void store(const QList<QByteArray>& paths);
};

} // namespace vantrel
