/*
 * Picks the data folder by testing for Sneg.gif, so a share/tessarin without that picture gives
 * way to the path set at build time.
 */
#include "core/document/programpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programDataPath()
{
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                           + QStringLiteral("/../share/tessarin"));
    if (QFileInfo(beside + QStringLiteral("/Sneg.gif")).isFile())
        return beside + QLatin1Char('/');
    return QStringLiteral(TESSARIN_BUILD_DATA_DIR);
}
