/*
 * Keeps one JSON record per site and works out where the record's copies of files go. The record
 * and the folder of copies lie side by side under the same key, derived from the site's path, so
 * the path alone finds both again. store and load mirror each other: a key renamed in one has to
 * be renamed in the other. The copies are written by the caller at copyPath; here they are only
 * deleted, together with the record.
 */
#include "core/site/recoderecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// The path is normalized before hashing, so "/a/b/" and "/a//b" share one key: the first 16 hex
// digits, 8 bytes, of the hash.
QString keyOf(const QString &site)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(QDir::cleanPath(site)), QCryptographicHash::Sha1).toHex().left(16));
}

QString recordPath(const QString &recordsFolder, const QString &site)
{
    return QDir(recordsFolder).filePath(keyOf(site) + QStringLiteral(".json"));
}

} // namespace

QByteArray RecodeRecord::checksumOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString RecodeRecord::copyPath(const QString &recordsFolder, const QString &site, const QString &file)
{
    // The path below the site is kept, so a/index.html and b/index.html get separate copies.
    return QDir(QDir(recordsFolder).filePath(keyOf(site))).filePath(QDir(site).relativeFilePath(file));
}

std::optional<RecodeRecord> RecodeRecord::load(const QString &recordsFolder, const QString &site)
{
    QFile file(recordPath(recordsFolder, site));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    // The key is a shortened hash, so the path stored inside confirms whose record it is. Text
    // that does not parse gives an empty object and normally ends here too.
    if (QDir::cleanPath(object.value(QStringLiteral("site")).toString()) != QDir::cleanPath(site))
        return std::nullopt;
    RecodeRecord record{site, {}};
    for (const QJsonValue &value : object.value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        record.entries.push_back({entry.value(QStringLiteral("path")).toString(),
                                  entry.value(QStringLiteral("restoreFrom")).toString(),
                                  entry.value(QStringLiteral("checksum")).toString().toLatin1(),
                                  {entry.value(QStringLiteral("size")).toInteger(-1),
                                   QDateTime::fromMSecsSinceEpoch(entry.value(QStringLiteral("modified")).toInteger())}});
    }
    if (record.entries.empty())
        return std::nullopt;
    return record;
}

std::optional<QString> RecodeRecord::store(const QString &recordsFolder) const
{
    QJsonArray files;
    for (const Entry &entry : entries) {
        files.append(QJsonObject{{QStringLiteral("path"), entry.path},
                                 {QStringLiteral("restoreFrom"), entry.restoreFrom},
                                 {QStringLiteral("checksum"), QString::fromLatin1(entry.checksum)},
                                 {QStringLiteral("size"), entry.written.size},
                                 {QStringLiteral("modified"), entry.written.modified.toMSecsSinceEpoch()}});
    }
    const QJsonObject object{{QStringLiteral("site"), site}, {QStringLiteral("files"), files}};
    QDir().mkpath(recordsFolder);
    QSaveFile file(recordPath(recordsFolder, site));
    // QSaveFile replaces the old record only on commit, so a failed write leaves the earlier one
    // in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        return file.errorString();
    return std::nullopt;
}

void RecodeRecord::remove(const QString &recordsFolder, const QString &site)
{
    QFile::remove(recordPath(recordsFolder, site));
    QDir(QDir(recordsFolder).filePath(keyOf(site))).removeRecursively();
}
