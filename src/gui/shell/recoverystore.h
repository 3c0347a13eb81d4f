// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/filestamp.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QLockFile;

namespace vantrel {

/// A recovery file that is not what its window wrote: cut short, changed or missing.
class RecoveryDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a window last wrote into a recovery file, as its side record keeps it.
struct RecoveredBytes {
    qint64 size = 0;
    /// SHA-256 of the bytes, in hexadecimal.
    QByteArray sha256;
    bool operator==(const RecoveredBytes&) const = default;
    static RecoveredBytes of(std::string_view bytes);
};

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
    /// Whether the project's file changed on disk after the work kept here began from it (another
    /// save, another program); never for a project never saved.
    bool fileChangedSince = false;
    /// What the file may hold to be complete: the last write, and the one before it while the
    /// last was under way. Empty for a record of an earlier version, which kept no check.
    std::vector<RecoveredBytes> accepted;

    /// The project's file name, or what stands for a project without one.
    QString displayName() const;
    /// Whether the file can be checked against what was written into it.
    bool checkable() const { return recordRead && !accepted.empty(); }
};

/// The right to write one recovery file: its name and the lock that keeps every other instance
/// of the program from writing it. A window holds one while its project has unsaved changes.
class RecoverySlot {
public:
    /// `base` is the project file as the work began from it; `last` what the file holds now,
    /// for a slot that goes on writing a restored file.
    RecoverySlot(QString folder, QString key, std::unique_ptr<QLockFile> lock,
                 QByteArray projectFile, FileStamp base,
                 std::optional<RecoveredBytes> last = std::nullopt);
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;

    const QString& key() const { return m_key; }
    QString dataPath() const;
    QString recordPath() const;

    /// Writes the project's bytes through the same atomic writer as project files, so a crash
    /// while writing leaves the last good copy. The side record goes first, naming the project
    /// file and what the recovery file may hold: the new bytes, or the last ones until they are
    /// replaced. Throws FileError.
    void write(std::string_view bytes);
    /// Removes the recovery file and its side record; the lock goes with the slot.
    void remove();

private:
    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QByteArray m_projectFile;
    FileStamp m_base;
    std::optional<RecoveredBytes> m_last;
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

    /// Every recovery file that no running window is writing, newest first. All of them are
    /// offered, whatever their times: work kept is never hidden.
    std::vector<RecoveryEntry> entries() const;
    /// Those of the project file `absolutePath`, newest first.
    std::vector<RecoveryEntry> entriesFor(const QByteArray& absolutePath) const;

    /// Takes an entry's lock, so that it can be restored or discarded while no other window
    /// touches it; null when a running window holds it.
    std::unique_ptr<QLockFile> lock(const RecoveryEntry& entry) const;
    /// A recovery file for the project of `projectFile` (empty for one never saved; `base` its
    /// stamp when the work began) that no other window writes and that holds nobody's kept work.
    /// Throws FileError when the folder cannot be made or written.
    std::shared_ptr<RecoverySlot> claim(const QByteArray& projectFile,
                                        const FileStamp& base = {}) const;
    /// The slot of a restored entry, whose window goes on writing it. `lock` is the entry's,
    /// `held` what the file holds.
    std::shared_ptr<RecoverySlot> adopt(const RecoveryEntry& entry, std::unique_ptr<QLockFile> lock,
                                        const RecoveredBytes& held) const;

    /// The recovered project's bytes. Throws FileError when they cannot be read and
    /// RecoveryDamaged when they are not what the window wrote.
    static std::string read(const RecoveryEntry& entry);
    /// Removes temporary files that writes into the folder left when their process was killed
    /// mid-write; those of writes under way stay.
    void removeLeftovers() const;
    /// Deletes an entry's recovery file and side record; the caller holds its lock.
    static void remove(const RecoveryEntry& entry);

private:
    QString m_folder;
};

} // namespace vantrel
