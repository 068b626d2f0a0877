/*
 * Walks the site's tree once in the constructor and answers lookups from memory, so later changes
 * on disk are not seen.
 */
#include "core/site/siteindex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

SiteIndex::SiteIndex(const QString &root)
    : root_(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{
    folders_.insert(root_, {});
    QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const bool folder = info.isDir();
        // parent refers into the hash, and inserting another folder may move its contents, so
        // parent is used up before folders_[path] below.
        Folder &parent = folders_[info.absolutePath()];
        parent.names.insert(info.fileName(), folder);
        parent.byCase[info.fileName().toLower()].append(info.fileName());
        // The bare access creates the entry, so an empty folder is known too.
        if (folder)
            folders_[path];
        else
            files_.append(path);
    }
    files_.sort();
}

bool SiteIndex::exists(const QString &folder, const QString &name) const
{
    const auto found = folders_.constFind(folder);
    return found != folders_.cend() && found->names.contains(name);
}

QStringList SiteIndex::namesIgnoringCase(const QString &folder, const QString &name) const
{
    // The exact spelling is in the list as well when it exists.
    const auto found = folders_.constFind(folder);
    return found == folders_.cend() ? QStringList() : found->byCase.value(name.toLower());
}
