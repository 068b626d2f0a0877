/*
 * Joins a folder and a name into a native path, and turns a path into HTML, either an element or
 * an attribute. In the attribute two layers of quoting meet: the HTML reader undoes character
 * references before the CSS reader sees the url().
 */
#include "core/wizards/picturesnippet.h"

#include <QDir>

QString pictureFilePath(const QString &folder, const QString &name)
{
    const QString separator = QDir::separator();
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    if (nativeFolder.endsWith(separator))
        return nativeFolder + name;
    return nativeFolder + separator + name;
}

QString cssUrlInAttribute(const QString &path)
{
    QString url;
    for (const QChar c : path) {
        switch (c.unicode()) {
        case u'\\':
        case u'\'':
            // For CSS: C:\it's becomes C:\\it\'s.
            url += QLatin1Char('\\') + c;
            break;
        case u'\n':
            // The blank ends the escape; without it a following hex digit, such as b, would be
            // read as part of it.
            url += QStringLiteral("\\a ");
            break;
        case u'"':
            // A CSS escape would not do here, since a bare double quote ends the attribute before
            // any CSS is read.
            url += QStringLiteral("&quot;");
            break;
        case u'&':
            url += QStringLiteral("&amp;");
            break;
        default:
            url += c;
        }
    }
    return QStringLiteral("url('") + url + QStringLiteral("')");
}

QString pictureSnippet(PictureInsertion kind, const QString &path)
{
    switch (kind) {
    case PictureInsertion::Object:
        return QStringLiteral("<img src=\"") + path + QStringLiteral("\">");
    case PictureInsertion::RepeatedBackground:
        return QStringLiteral(" style=\"background: ") + cssUrlInAttribute(path)
            + QStringLiteral(";\"");
    case PictureInsertion::SingleBackground:
        return QStringLiteral(" style=\"background: ") + cssUrlInAttribute(path)
            + QStringLiteral(" no-repeat center;\"");
    }
    Q_UNREACHABLE();
}
