#pragma once
// Writes a document file so that it stays the file it was: its owner, group
// and mode, its extended attributes and access list, its inode while other
// names (hard links) share it, the previous version as a backup, and the old
// file whole when the write fails.

#include <QByteArrayView>
#include <QString>

#include <optional>

class FileSaver
{
public:
    struct Backup {
        bool enabled = true;
        // Where backups go for files whose own folder takes none.
        QString fallbackFolder;
    };

    explicit FileSaver(Backup backup) : backup_(std::move(backup)) {}

    // Writes the bytes, synced to disk, to the path (to its target when it is
    // a symbolic link). Returns why it failed, in Russian; none on success.
    std::optional<QString> save(const QString &path, QByteArrayView bytes) const;

    // Where the previous version of the file at the path is kept:
    // "name.html~" beside it, or in the fallback folder when its own folder
    // is not writable.
    QString backupPath(const QString &path) const;

private:
    struct Target;
    std::optional<QString> write(const QString &path, QByteArrayView bytes) const;
    std::optional<QString> replace(const Target &target, QByteArrayView bytes) const;
    std::optional<QString> overwrite(const Target &target, QByteArrayView bytes) const;
    std::optional<QString> keepBackup(const Target &target, const QByteArray *oldBytes) const;

    Backup backup_;
};
