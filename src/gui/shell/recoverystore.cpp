// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recoverystore.h"

#include "project/atomicfile.h"
#include "shell/filestamp.h"
#include "xml/xmldocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

namespace vantrel {

namespace {

const QString DataSuffix = QStringLiteral(".pathway");
const QString RecordSuffix = QStringLiteral(".json");
const QString LockSuffix = QStringLiteral(".lock");
/// More windows than this on one project at once are not expected; beyond it, no recovery.
constexpr int MaxSlotsPerProject = 64;

std::string bytesOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::unique_ptr<QLockFile> tryLock(const QString& folder, const QString& key)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + key + LockSuffix);
    // A lock is stale only when the window that took it is gone; an hour-old lock of a
    // window still running is as good as a new one.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

/// The project file named in a side record; nothing when the record cannot be read.
std::optional<QByteArray> readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    const QString kind = record.value(QStringLiteral("kind")).toString();
    if (kind == QStringLiteral("new"))
        return QByteArray();
    if (kind != QStringLiteral("file"))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        record.value(QStringLiteral("projectFile")).toString().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QByteArray recordBytes(const QByteArray& projectFile)
{
    QJsonObject record;
    record.insert(QStringLiteral("format"), 1);
    if (projectFile.isEmpty()) {
        record.insert(QStringLiteral("kind"), QStringLiteral("new"));
    } else {
        record.insert(QStringLiteral("kind"), QStringLiteral("file"));
        // The name's bytes, as they need not be UTF-8; the readable form is for people.
        record.insert(QStringLiteral("projectFile"), QString::fromLatin1(projectFile.toBase64()));
        record.insert(QStringLiteral("projectFileName"), QFile::decodeName(projectFile));
    }
    return QJsonDocument(record).toJson();
}

} // namespace

QString RecoveryEntry::displayName() const
{
    return projectFile.isEmpty() ? QStringLiteral("New project")
                                 : QFileInfo(QFile::decodeName(projectFile)).fileName();
}

RecoverySlot::RecoverySlot(QString folder, QString key, std::unique_ptr<QLockFile> lock,
                           QByteArray projectFile, bool recordWritten)
    : m_folder(std::move(folder)), m_key(std::move(key)), m_lock(std::move(lock)),
      m_projectFile(std::move(projectFile)), m_recordWritten(recordWritten)
{
}

RecoverySlot::~RecoverySlot() = default;

QString RecoverySlot::dataPath() const
{
    return m_folder + QLatin1Char('/') + m_key + DataSuffix;
}

QString RecoverySlot::recordPath() const
{
    return m_folder + QLatin1Char('/') + m_key + RecordSuffix;
}

void RecoverySlot::write(std::string_view bytes)
{
    // The record goes first: recovered bytes are never there without the name of their file.
    if (!m_recordWritten) {
        const QByteArray record = recordBytes(m_projectFile);
        writeFileAtomically(
            bytesOf(recordPath()),
            std::string_view(record.constData(), static_cast<std::size_t>(record.size())));
        m_recordWritten = true;
    }
    writeFileAtomically(bytesOf(dataPath()), bytes);
}

void RecoverySlot::remove()
{
    QFile::remove(dataPath());
    QFile::remove(recordPath());
    m_recordWritten = false;
}

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

std::vector<RecoveryEntry> RecoveryStore::entries() const
{
    std::vector<RecoveryEntry> found;
    const QDir dir(m_folder);
    const QStringList names =
        dir.entryList({QLatin1Char('*') + DataSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        RecoveryEntry entry;
        entry.key = name.chopped(DataSuffix.size());
        // A window that is running writes this one; its work is not left over.
        if (!tryLock(m_folder, entry.key))
            continue;
        entry.dataPath = dir.filePath(name);
        entry.written = FileStamp::of(QFile::encodeName(entry.dataPath)).modified;
        const auto projectFile = readRecord(dir.filePath(entry.key + RecordSuffix));
        entry.recordRead = projectFile.has_value();
        entry.projectFile = projectFile.value_or(QByteArray());
        if (!entry.projectFile.isEmpty()) {
            const FileStamp saved = FileStamp::of(entry.projectFile);
            entry.newerThanFile = !saved.exists || entry.written > saved.modified;
        }
        found.push_back(std::move(entry));
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.written > b.written; });
    return found;
}

std::vector<RecoveryEntry> RecoveryStore::offered() const
{
    std::vector<RecoveryEntry> all = entries();
    std::erase_if(all, [](const RecoveryEntry& e) { return !e.newerThanFile; });
    return all;
}

std::vector<RecoveryEntry> RecoveryStore::newerFor(const QByteArray& absolutePath) const
{
    std::vector<RecoveryEntry> all = offered();
    std::erase_if(all, [&](const RecoveryEntry& e) {
        return absolutePath.isEmpty() || e.projectFile != absolutePath;
    });
    return all;
}

std::unique_ptr<QLockFile> RecoveryStore::lock(const RecoveryEntry& entry) const
{
    return tryLock(m_folder, entry.key);
}

std::shared_ptr<RecoverySlot> RecoveryStore::claim(const QByteArray& projectFile) const
{
    // Recovered work holds the whole project: only its owner may read the folder.
    if (!QDir().mkpath(m_folder))
        throw FileError("Cannot create folder \"" + bytesOf(m_folder) + "\".");
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString base =
        projectFile.isEmpty()
            ? QStringLiteral("new-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
            : QStringLiteral("file-") +
                  QString::fromLatin1(
                      QCryptographicHash::hash(projectFile, QCryptographicHash::Sha256)
                          .toHex()
                          .left(20));
    for (int n = 1; n <= MaxSlotsPerProject; ++n) {
        const QString key = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        auto lock = tryLock(m_folder, key);
        if (!lock)
            continue;
        // Work kept from an earlier run ("Later") stays until the user decides on it.
        if (QFile::exists(m_folder + QLatin1Char('/') + key + DataSuffix))
            continue;
        return std::make_shared<RecoverySlot>(m_folder, key, std::move(lock), projectFile, false);
    }
    throw FileError("No free recovery file in \"" + bytesOf(m_folder) + "\".");
}

std::shared_ptr<RecoverySlot> RecoveryStore::adopt(const RecoveryEntry& entry,
                                                   std::unique_ptr<QLockFile> lock) const
{
    // An unreadable record is written again with the next autosave.
    return std::make_shared<RecoverySlot>(m_folder, entry.key, std::move(lock), entry.projectFile,
                                          entry.recordRead);
}

std::string RecoveryStore::read(const RecoveryEntry& entry)
{
    return readWholeFile(bytesOf(entry.dataPath), XmlDocument::MaxFileSize);
}

void RecoveryStore::remove(const RecoveryEntry& entry)
{
    QFile::remove(entry.dataPath);
    QFile::remove(QFileInfo(entry.dataPath).dir().filePath(entry.key + RecordSuffix));
}

} // namespace vantrel
