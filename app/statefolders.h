#pragma once
// The program's own folders under the user's data folder: backups of files
// whose folder takes none, the records of the sites converted, the windows'
// recovery copies and the user's templates.

#include <QStandardPaths>
#include <QString>

namespace StateFolders {

inline QString backups()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/backups");
}

// The records of the sites converted into another code page, to put them back from.
inline QString recodings()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recodings");
}

inline QString recovery()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

inline QString templates()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/templates");
}

} // namespace StateFolders
