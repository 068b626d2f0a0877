#pragma once
// The program's own folders under the user's data folder: backups of files
// whose folder takes none, and the windows' recovery copies.

#include <QStandardPaths>
#include <QString>

namespace StateFolders {

inline QString backups()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/backups");
}

inline QString recovery()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

} // namespace StateFolders
