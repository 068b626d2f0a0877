/*
 * Keeps one set of backup paths for the whole process, guarded by a mutex. A save looks its backup
 * path up there, turns the backup off if it is found, and adds it once written.
 */
#include "core/document/runbackups.h"

#include "core/document/filesaver.h"

#include <QMutex>
#include <QSet>

namespace {

struct Written {
    QMutex mutex;
    QSet<QString> backups;
};

Written &written()
{
    static Written paths;
    return paths;
}

} // namespace

namespace RunBackups {

QString backupPath(const QString &path, const QString &fallbackFolder)
{
    return FileSaver({true, fallbackFolder}).backupPath(path);
}

std::optional<QString> save(const QString &path, QByteArrayView bytes, bool backups, const QString &fallbackFolder,
                            bool *backedUp)
{
    FileSaver::Backup backup{backups, fallbackFolder};
    const QString backupAt = FileSaver(backup).backupPath(path);
    Written &record = written();
    {
        // Held only for the lookup, not while the file is written.
        const QMutexLocker lock(&record.mutex);
        backup.enabled = backup.enabled && !record.backups.contains(backupAt);
    }
    if (std::optional<QString> failure = FileSaver(backup).save(path, bytes))
        return failure;
    if (backedUp)
        *backedUp = backup.enabled;
    // Reached only after a successful save, so a failed one leaves the backup still due at the
    // next try.
    if (backup.enabled) {
        const QMutexLocker lock(&record.mutex);
        record.backups.insert(backupAt);
    }
    return std::nullopt;
}

} // namespace RunBackups
