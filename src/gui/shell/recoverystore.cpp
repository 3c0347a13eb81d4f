// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recoverystore.h"

#include "project/atomicfile.h"
#include "shell/filestamp.h"
#include "xml/xmldocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <sys/stat.h>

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

/// What a side record says.
struct Record {
    QByteArray projectFile;
    FileStamp base;
    std::vector<RecoveredBytes> accepted;
};

QJsonObject stampJson(const FileStamp& stamp)
{
    QJsonObject json;
    json.insert(QStringLiteral("exists"), stamp.exists);
    // Nanoseconds exceed a double's exact range; text keeps them whole.
    json.insert(QStringLiteral("modified"), QString::number(stamp.modified));
    json.insert(QStringLiteral("size"), QString::number(stamp.size));
    return json;
}

FileStamp stampOf(const QJsonObject& json)
{
    FileStamp stamp;
    stamp.exists = json.value(QStringLiteral("exists")).toBool();
    stamp.modified = json.value(QStringLiteral("modified")).toString().toLongLong();
    stamp.size = json.value(QStringLiteral("size")).toString().toLongLong();
    return stamp;
}

/// The side record; nothing when it cannot be read.
std::optional<Record> readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    Record record;
    const QString kind = json.value(QStringLiteral("kind")).toString();
    if (kind == QStringLiteral("file")) {
        const auto decoded = QByteArray::fromBase64Encoding(
            json.value(QStringLiteral("projectFile")).toString().toLatin1(),
            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return std::nullopt;
        record.projectFile = decoded.decoded;
        if (json.contains(QStringLiteral("base")))
            record.base = stampOf(json.value(QStringLiteral("base")).toObject());
    } else if (kind != QStringLiteral("new")) {
        return std::nullopt;
    }
    for (const QJsonValue& value : json.value(QStringLiteral("data")).toArray()) {
        const QJsonObject data = value.toObject();
        record.accepted.push_back({data.value(QStringLiteral("size")).toString().toLongLong(),
                                   data.value(QStringLiteral("sha256")).toString().toLatin1()});
    }
    return record;
}

QByteArray recordBytes(const QByteArray& projectFile, const FileStamp& base,
                       const std::vector<RecoveredBytes>& accepted)
{
    QJsonObject record;
    record.insert(QStringLiteral("format"), 2);
    if (projectFile.isEmpty()) {
        record.insert(QStringLiteral("kind"), QStringLiteral("new"));
    } else {
        record.insert(QStringLiteral("kind"), QStringLiteral("file"));
        // The name's bytes, as they need not be UTF-8; the readable form is for people.
        record.insert(QStringLiteral("projectFile"), QString::fromLatin1(projectFile.toBase64()));
        record.insert(QStringLiteral("projectFileName"), QFile::decodeName(projectFile));
        record.insert(QStringLiteral("base"), stampJson(base));
    }
    QJsonArray data;
    for (const RecoveredBytes& bytes : accepted) {
        QJsonObject one;
        one.insert(QStringLiteral("size"), QString::number(bytes.size));
        one.insert(QStringLiteral("sha256"), QString::fromLatin1(bytes.sha256));
        data.append(one);
    }
    record.insert(QStringLiteral("data"), data);
    return QJsonDocument(record).toJson();
}

} // namespace

RecoveredBytes RecoveredBytes::of(std::string_view bytes)
{
    return {
        static_cast<qint64>(bytes.size()),
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256)
            .toHex()};
}

QString RecoveryEntry::displayName() const
{
    return projectFile.isEmpty() ? QStringLiteral("New project")
                                 : QFileInfo(QFile::decodeName(projectFile)).fileName();
}

RecoverySlot::RecoverySlot(QString folder, QString key, std::unique_ptr<QLockFile> lock,
                           QByteArray projectFile, FileStamp base,
                           std::optional<RecoveredBytes> last)
    : m_folder(std::move(folder)), m_key(std::move(key)), m_lock(std::move(lock)),
      m_projectFile(std::move(projectFile)), m_base(base), m_last(std::move(last))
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
    // The record goes first, naming both the bytes about to be written and those the file
    // holds until they are: a crash between the two writes leaves a file the record accepts.
    const RecoveredBytes next = RecoveredBytes::of(bytes);
    std::vector<RecoveredBytes> accepted{next};
    if (m_last && *m_last != next)
        accepted.push_back(*m_last);
    const QByteArray record = recordBytes(m_projectFile, m_base, accepted);
    writeFileAtomically(
        bytesOf(recordPath()),
        std::string_view(record.constData(), static_cast<std::size_t>(record.size())));
    writeFileAtomically(bytesOf(dataPath()), bytes);
    m_last = next;
}

void RecoverySlot::remove()
{
    QFile::remove(dataPath());
    QFile::remove(recordPath());
    m_last.reset();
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
        const auto record = readRecord(dir.filePath(entry.key + RecordSuffix));
        entry.recordRead = record.has_value();
        if (record) {
            entry.projectFile = record->projectFile;
            entry.accepted = record->accepted;
            // A record of an earlier version knows no base; the file counts as unchanged.
            if (!entry.projectFile.isEmpty() && record->base != FileStamp())
                entry.fileChangedSince = FileStamp::of(entry.projectFile) != record->base;
        }
        found.push_back(std::move(entry));
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.written > b.written; });
    return found;
}

std::vector<RecoveryEntry> RecoveryStore::entriesFor(const QByteArray& absolutePath) const
{
    std::vector<RecoveryEntry> all = entries();
    std::erase_if(all, [&](const RecoveryEntry& e) {
        return absolutePath.isEmpty() || e.projectFile != absolutePath;
    });
    return all;
}

std::unique_ptr<QLockFile> RecoveryStore::lock(const RecoveryEntry& entry) const
{
    return tryLock(m_folder, entry.key);
}

std::shared_ptr<RecoverySlot> RecoveryStore::claim(const QByteArray& projectFile,
                                                   const FileStamp& began) const
{
    // Recovered work holds the whole project: only its owner may read the folder. Rights the
    // owner took away are not given back: a folder made read-only stays so, and is reported.
    if (!QDir().mkpath(m_folder))
        throw FileError("Cannot create folder \"" + bytesOf(m_folder) + "\".");
    const QByteArray folder = QFile::encodeName(m_folder);
    struct stat info {};
    if (::stat(folder.constData(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(folder.constData(), info.st_mode & 0700);
    if (!QFileInfo(m_folder).isWritable())
        throw FileError("Cannot write in the folder \"" + bytesOf(m_folder) +
                        "\". Permission denied.");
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
        return std::make_shared<RecoverySlot>(m_folder, key, std::move(lock), projectFile, began);
    }
    throw FileError("No free recovery file in \"" + bytesOf(m_folder) + "\".");
}

std::shared_ptr<RecoverySlot> RecoveryStore::adopt(const RecoveryEntry& entry,
                                                   std::unique_ptr<QLockFile> lock,
                                                   const RecoveredBytes& held) const
{
    // The restored work is unsaved as of now, whatever it began from; the record is written
    // again with the next autosave.
    return std::make_shared<RecoverySlot>(m_folder, entry.key, std::move(lock), entry.projectFile,
                                          FileStamp::of(entry.projectFile), held);
}

std::string RecoveryStore::read(const RecoveryEntry& entry)
{
    std::string bytes = readWholeFile(bytesOf(entry.dataPath), XmlDocument::MaxFileSize);
    // A record of an earlier version kept no check, nor does one that cannot be read: the
    // window says so and the user decides.
    if (entry.checkable()) {
        const RecoveredBytes found = RecoveredBytes::of(bytes);
        if (std::find(entry.accepted.begin(), entry.accepted.end(), found) == entry.accepted.end())
            throw RecoveryDamaged("The recovery file \"" + bytesOf(entry.dataPath) +
                                  "\" is damaged: it holds " + std::to_string(found.size) +
                                  " bytes that are not what was written (" +
                                  std::to_string(entry.accepted.front().size) + " bytes).");
    }
    return bytes;
}

void RecoveryStore::removeLeftovers() const
{
    removeLeftoverTemporaryFiles(bytesOf(m_folder), true);
}

void RecoveryStore::remove(const RecoveryEntry& entry)
{
    QFile::remove(entry.dataPath);
    QFile::remove(QFileInfo(entry.dataPath).dir().filePath(entry.key + RecordSuffix));
}

} // namespace vantrel
