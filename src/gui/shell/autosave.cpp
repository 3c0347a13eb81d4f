// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/autosave.h"

#include "editsession.h"
#include "project/project.h"
#include "project/projectsnapshot.h"

#include <QUndoStack>
#include <exception>

namespace vantrel {

Autosave::Autosave(EditSession& session, RecoveryStore store, QObject* parent)
    : QObject(parent), m_session(session), m_store(std::move(store))
{
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!writeNow() && m_pending)
            scheduleWrite();
    });
    connect(&m_session.undoStack(), &QUndoStack::indexChanged, this, &Autosave::historyChanged);
    connect(&m_session, &EditSession::modifiedChanged, this, &Autosave::modifiedChanged);
}

Autosave::~Autosave()
{
    m_timer.stop();
    // What was asked for is finished; the file stays, as after a crash: only the user's choice
    // or a save removes recovered work.
    m_writer.waitForDone();
    m_slot.reset();
}

void Autosave::setInterval(std::chrono::milliseconds interval)
{
    m_interval = interval;
    m_timer.setInterval(interval);
}

void Autosave::historyChanged()
{
    if (!m_session.isModified())
        return;
    m_pending = true;
    scheduleWrite();
}

void Autosave::scheduleWrite()
{
    // Counted from the first change the file does not hold, so no change waits longer than one
    // interval however often the user types.
    if (!m_timer.isActive())
        m_timer.start();
}

void Autosave::modifiedChanged(bool modified)
{
    if (modified)
        return;
    // Saved, or back at the saved state, or the project let go: nothing left to recover.
    m_pending = false;
    m_timer.stop();
    release(true);
}

void Autosave::setProjectFile(const QByteArray& absolutePath, const FileStamp& base)
{
    m_base = base;
    if (absolutePath == m_projectFile)
        return;
    // Unsaved work under the old name is kept until it is written under the new one.
    release(!m_session.isModified());
    m_projectFile = absolutePath;
    if (m_session.isModified()) {
        m_pending = true;
        scheduleWrite();
    }
}

void Autosave::adopt(std::shared_ptr<RecoverySlot> slot)
{
    release(!m_session.isModified());
    m_slot = std::move(slot);
    // The file holds this state already.
    m_pending = false;
}

void Autosave::discard()
{
    m_pending = false;
    m_timer.stop();
    release(true);
}

void Autosave::release(bool remove)
{
    if (!m_slot)
        return;
    std::shared_ptr<RecoverySlot> slot = std::move(m_slot);
    // Queued behind any write still running; the lock goes with the last reference, after it.
    m_writer.start([slot, remove] {
        if (remove)
            slot->remove();
    });
}

bool Autosave::writeNow()
{
    if (!m_pending || !m_session.isModified())
        return false;
    // A write still going (a slow disk) is not queued behind: the next one takes the newer state.
    if (m_inFlight.load() > 0)
        return false;
    if (!m_slot) {
        try {
            m_slot = m_store.claim(m_projectFile, m_base);
        } catch (const std::exception& e) {
            reportFailure(QString::fromUtf8(e.what()));
            return false;
        }
    }
    // The window's thread only takes a snapshot; the writer thread makes the bytes from it and
    // writes them, so the window never waits on the whole file, however large the project.
    auto snapshot = std::make_shared<const ProjectSnapshot>(m_session.project());
    m_pending = false;
    ++m_inFlight;
    std::shared_ptr<RecoverySlot> slot = m_slot;
    m_writer.start([this, slot, snapshot] {
        QString error;
        try {
            slot->write(snapshot->fileBytes());
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        --m_inFlight;
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, error] { reportFailure(error); }, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(this, &Autosave::written, Qt::QueuedConnection);
    });
    return true;
}

void Autosave::reportFailure(const QString& message)
{
    if (m_session.isModified()) {
        m_pending = true;
        scheduleWrite();
    }
    emit writeFailed(message);
}

void Autosave::waitForWrites()
{
    m_writer.waitForDone();
}

QString Autosave::recoveryFilePath() const
{
    return m_slot ? m_slot->dataPath() : QString();
}

} // namespace vantrel
