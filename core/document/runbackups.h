#pragma once
// Saving with the backup the program keeps of a file: written at the
// file's first save in this run, so that it holds the file as it was
// before the run changed it, and left alone at later saves. Every window
// and every command that writes files shares the one record of it.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace RunBackups {

// Writes the bytes through the normal save; keeps a backup when backups
// are wanted and the file has none from this run yet, and tells whether it
// kept one. Returns why it failed, in Russian. May run on any thread.
std::optional<QString> save(const QString &path, QByteArrayView bytes, bool backups, const QString &fallbackFolder,
                            bool *backedUp = nullptr);
// Where the file's backup is, as the save would keep it.
QString backupPath(const QString &path, const QString &fallbackFolder);

} // namespace RunBackups
