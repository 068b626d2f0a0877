/*
 * Finds the root by looking on disk for the data folder, anew at each call. QCoreApplication must
 * exist first, since the program's own folder is asked of it.
 */
#include "core/document/programpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString dataBelow(const QString &root)
{
    return root + QStringLiteral("/" TESSARIN_DATA_SUBDIR "/");
}

} // namespace

QString programRoot()
{
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                           + QStringLiteral("/" TESSARIN_ROOT_FROM_BIN));
    return QFileInfo(dataBelow(beside)).isDir() ? beside : QStringLiteral(TESSARIN_BUILD_ROOT);
}

QString programDataPath()
{
    return dataBelow(programRoot());
}
