// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLockFile;

namespace vantrel {

/// One recovery file: the state of a project with unsaved changes as its window last wrote it.
/// Beside it lie a side record naming the project's own file and a lock that says whether a
/// running window is writing it.
struct RecoveryEntry {
    QString key;
    /// The recovered project, as file bytes.
    QString dataPath;
    /// The project's own file (absolute, the bytes of its name); empty for a project never
    /// saved, and when the side record cannot be read.
    QByteArray projectFile;
    /// Whether the side record could be read.
    bool recordRead = true;
    /// When the recovery file was last written, in nanoseconds since the epoch.
    qint64 written = 0;
    /// Whether it holds work newer than the project's file: always for a project never saved,
    /// and when that file is gone.
    bool newerThanFile = true;

    /// The project's file name, or what stands for a project without one.
    QString displayName() const;
};

/// The right to write one recovery file: its name and the lock that keeps every other instance
/// of the program from writing it. A window holds one while its project has unsaved changes.
class RecoverySlot {
public:
    RecoverySlot(QString folder, QString key, std::unique_ptr<QLockFile> lock,
                 QByteArray projectFile, bool recordWritten);
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;

    const QString& key() const { return m_key; }
    QString dataPath() const;
    QString recordPath() const;

    /// Writes the project's bytes (and, the first time, the side record) through the same
    /// atomic writer as project files, so a crash while writing leaves the last good copy.
    /// Throws FileError.
    void write(std::string_view bytes);
    /// Removes the recovery file and its side record; the lock goes with the slot.
    void remove();

private:
    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QByteArray m_projectFile;
    bool m_recordWritten = false;
};

/// The folder of recovery files, by default in the user's data folder, never beside the user's
/// own files. Names come from a hash of the project's absolute path (a fresh one for a project
/// never saved); a second window on the same project, or one whose earlier work is still kept
/// there, takes the next free name, so no two running windows write the same file.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder = defaultFolder());

    /// "recovery" in the application's data folder.
    static QString defaultFolder();
    const QString& folder() const { return m_folder; }

    /// Every recovery file that no running window is writing, newest first.
    std::vector<RecoveryEntry> entries() const;
    /// Those the start dialog offers: work newer than its project's file, and the work of
    /// projects never saved.
    std::vector<RecoveryEntry> offered() const;
    /// Those of the project file `absolutePath` that hold work newer than it, newest first.
    std::vector<RecoveryEntry> newerFor(const QByteArray& absolutePath) const;

    /// Takes an entry's lock, so that it can be restored or discarded while no other window
    /// touches it; null when a running window holds it.
    std::unique_ptr<QLockFile> lock(const RecoveryEntry& entry) const;
    /// A recovery file for the project of `projectFile` (empty for one never saved) that no
    /// other window writes and that holds nobody's kept work. Throws FileError when the folder
    /// cannot be made.
    std::shared_ptr<RecoverySlot> claim(const QByteArray& projectFile) const;
    /// The slot of a restored entry, whose window goes on writing it. `lock` is the entry's.
    std::shared_ptr<RecoverySlot> adopt(const RecoveryEntry& entry,
                                        std::unique_ptr<QLockFile> lock) const;

    /// The recovered project's bytes. Throws FileError.
    static std::string read(const RecoveryEntry& entry);
    /// Deletes an entry's recovery file and side record; the caller holds its lock.
    static void remove(const RecoveryEntry& entry);

private:
    QString m_folder;
};

} // namespace vantrel
