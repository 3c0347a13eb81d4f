// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace vantrel {

namespace {

const QString RecentKey = QStringLiteral("recentFiles");

} // namespace

// Read anew on each call, so changes made by other windows show at once. Empty entries, repeats
// and anything past MaxCount are dropped: stored [a, b, a, "", c] gives [a, b, c].
QList<QByteArray> RecentFiles::paths() const
{
    QList<QByteArray> paths;
    const QVariantList stored = userSettings()->value(RecentKey).toList();
    for (const QVariant& value : stored) {
        const QByteArray path = value.toByteArray();
        if (!path.isEmpty() && !paths.contains(path) && paths.size() < MaxCount)
            paths << path;
    }
    return paths;
}

// Moves or inserts the path at the front and cuts the oldest beyond MaxCount. For example, [a, b,
// c] with b added becomes [b, a, c].
void RecentFiles::add(const QByteArray& path)
{
    if (path.isEmpty())
        return;
    QList<QByteArray> list = paths();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > MaxCount)
        list.removeLast();
    store(list);
}

void RecentFiles::remove(const QByteArray& path)
{
    QList<QByteArray> list = paths();
    // Settings are written only when the path was actually listed.
    if (list.removeAll(path) > 0)
        store(list);
}

// For example, "/data/plan.pathway" is shown as "plan.pathway — /data".
QString RecentFiles::displayText(const QByteArray& path)
{
    const QFileInfo info(QFile::decodeName(path));
    return QStringLiteral("%1 \u2014 %2")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

void RecentFiles::store(const QList<QByteArray>& paths)
{
    // Names are kept as bytes: a name that is not valid UTF-8 must still reopen.
    QVariantList values;
    for (const QByteArray& path : paths)
        values << QVariant(path);
    userSettings()->setValue(RecentKey, values);
}

} // namespace vantrel
