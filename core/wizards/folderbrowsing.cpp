/*
 * Reads volumes, folders and file names afresh from the file system at each call and keeps nothing
 * between calls.
 */
#include "core/wizards/folderbrowsing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QStringList volumeRoots()
{
    const QString root = QStorageInfo::root().rootPath();
    QStringList roots{root};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // The root volume turns up among the mounted ones too, and one path can be mounted over
        // twice.
        if (!roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}

QString reachableFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isDir() || !QDir(path).isReadable())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}

QList<FolderEntry> folderEntries(const QString &folder)
{
    QList<FolderEntry> entries;
    QDir dir(folder);
    // cdUp() meets the nearest parent first, so each is prepended: /usr/share gives /, /usr,
    // /usr/share.
    QStringList chain{dir.absolutePath()};
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    for (const QString &path : chain) {
        const QString name = QFileInfo(path).fileName();
        // The root has no file name, so its path is the label. The size before the append is the
        // depth.
        entries.append({path, name.isEmpty() ? QDir::toNativeSeparators(path) : name,
                        int(entries.size())});
    }
    const QDir current(folder);
    // All subfolders share one depth, one below the folder: those of /usr get 2.
    const int depth = int(entries.size());
    const QStringList subfolders =
        current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders)
        entries.append({current.absoluteFilePath(name), name, depth});
    return entries;
}

QStringList matchingFiles(const QString &folder, const QString &pattern)
{
    const QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Without QDir::CaseSensitive the name filters match in any case.
    return QDir(folder).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}
