// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vantrel {

/// What shows that a file was changed by someone else since this program last read or wrote it:
/// its modification time and its size. Paths are the bytes of the name, which on Linux need not
/// be valid UTF-8.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    /// Modification time in nanoseconds since the epoch.
    qint64 modified = 0;

    /// The stamp of the file at `path` now; `exists` false when there is none.
    static FileStamp of(const QByteArray& path);
    bool operator==(const FileStamp&) const = default;
};

/// `path` as an absolute path, so that the same file has one name in the recent list and in the
/// recovery folder whatever folder the program was started in. Symbolic links are resolved
/// where the file exists. Empty stays empty.
QByteArray absoluteFilePath(const QByteArray& path);

} // namespace vantrel
