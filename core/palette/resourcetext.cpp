/*
 * Removes each CR before joining, so LF and CR LF files give the same text; a file that cannot be
 * opened ends the program.
 */
#include "core/palette/resourcetext.h"

#include <QFile>

QString crlfResourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("resource text %s is missing", qPrintable(path));
    QString text = QString::fromUtf8(file.readAll());
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.replace(u'\n', QStringLiteral("\r\n"));
}
