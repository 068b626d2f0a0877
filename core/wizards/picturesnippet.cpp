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

QString pictureSnippet(PictureInsertion kind, const QString &path)
{
    switch (kind) {
    case PictureInsertion::Object:
        return QStringLiteral("<img src=\"") + path + QStringLiteral("\">");
    case PictureInsertion::RepeatedBackground:
        return QStringLiteral(" style=\"background: url(") + path + QStringLiteral(");\"");
    case PictureInsertion::SingleBackground:
        return QStringLiteral(" style=\"background: url(") + path
            + QStringLiteral(") no-repeat center;\"");
    }
    Q_UNREACHABLE();
}
