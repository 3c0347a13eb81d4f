// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/filestamp.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

// Takes a file's size and modification time through stat, so that two stamps of one file can be
// compared later, and turns a path into an absolute one, through realpath where the file exists
// and otherwise by prefixing the working folder.
FileStamp FileStamp::of(const QByteArray& path)
{
    FileStamp stamp;
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<qint64>(info.st_size);
    // Whole seconds times 10^9 plus the nanosecond part, so writes within one second still differ:
    // 5 s and 20 ns give 5000000020.
    stamp.modified = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 +
                     static_cast<qint64>(info.st_mtim.tv_nsec);
    return stamp;
}

QByteArray absoluteFilePath(const QByteArray& path)
{
    if (path.isEmpty())
        return {};
    if (char* resolved = ::realpath(path.constData(), nullptr)) {
        QByteArray result(resolved);
        std::free(resolved);
        return result;
    }
    // realpath fails for a file not yet made; such a path is kept as given when absolute,
    // otherwise joined to the working folder.
    if (path.startsWith('/'))
        return path;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return path;
    return QByteArray(folder) + '/' + path;
}

} // namespace vantrel
