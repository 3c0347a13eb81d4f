// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/recoverystore.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>

namespace vantrel {

class EditSession;

/// Keeps a copy of a project with unsaved changes in a recovery file, so that a crash or a
/// power cut loses at most one interval of work. The window's thread takes a snapshot of the
/// project (quick, a tenth of making the file's bytes or less); a thread of its own makes the
/// bytes from it and writes them, so typing never waits on the file or the disk; writes and
/// removals run there one after another, in the order asked.
///
/// The recovery file goes when the project reaches a saved state (saving, undoing back to it,
/// or leaving the project after the user chose to throw the changes away); it stays when the
/// program ends without being asked, which is what a crash looks like.
class Autosave : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultInterval = std::chrono::minutes(2);

    Autosave(EditSession& session, RecoveryStore store, QObject* parent = nullptr);
    ~Autosave() override;

    const RecoveryStore& store() const { return m_store; }
    std::chrono::milliseconds interval() const { return m_interval; }
    /// Time between a change and the write that keeps it.
    void setInterval(std::chrono::milliseconds interval);

    /// The project's own file (absolute, as bytes; empty for one never saved), which names the
    /// recovery file, and its stamp as the project was read from it or written to it. A
    /// recovery file of the former name goes unless it holds unsaved work.
    void setProjectFile(const QByteArray& absolutePath, const FileStamp& base = {});
    /// Goes on writing the recovery file that the project was restored from.
    void adopt(std::shared_ptr<RecoverySlot> slot);
    /// Removes the recovery file: the user threw the changes away.
    void discard();

    /// Takes the project's bytes for the recovery file now, when there are changes that it does
    /// not hold yet; returns whether a write was started.
    bool writeNow();
    /// Waits until every write and removal asked for has finished.
    void waitForWrites();
    /// The recovery file being written; empty while there is none.
    QString recoveryFilePath() const;

signals:
    /// A write failed; the message says why. It is tried again one interval later.
    void writeFailed(const QString& message);
    /// A write finished well.
    void written();

private:
    void historyChanged();
    void modifiedChanged(bool modified);
    void scheduleWrite();
    /// Lets go of the recovery file, deleting it first when `remove`.
    void release(bool remove);
    void reportFailure(const QString& message);

    EditSession& m_session;
    RecoveryStore m_store;
    std::chrono::milliseconds m_interval = DefaultInterval;
    QTimer m_timer;
    /// One thread, so that writes and removals keep their order.
    QThreadPool m_writer;
    std::shared_ptr<RecoverySlot> m_slot;
    QByteArray m_projectFile;
    FileStamp m_base;
    /// Changes that the recovery file does not hold yet.
    bool m_pending = false;
    std::atomic<int> m_inFlight{0};
};

} // namespace vantrel
