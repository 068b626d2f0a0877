/*
 * Turns file paths into percent-encoded relative addresses and builds the img element that uses
 * one.
 */
#include "core/site/linkaddress.h"

#include <QDir>
#include <QFile>

namespace LinkAddress {

QString from(const QString &folder, const QString &file)
{
    return encoded(QDir(folder).relativeFilePath(file));
}

QString encoded(const QString &path)
{
    return QString::fromLatin1(QFile::encodeName(QDir::fromNativeSeparators(path)).toPercentEncoding("/"));
}

QString pictureElement(const QString &address, QSize size)
{
    const QString dimensions = size.isValid() && !size.isEmpty()
                                   ? QStringLiteral(" width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height())
                                   : QString();
    // Both values go in by one arg call, so a "%20" in the address is not taken for a place
    // marker.
    return QStringLiteral("<img src=\"%1\"%2 alt=\"\">").arg(address, dimensions);
}

} // namespace LinkAddress
