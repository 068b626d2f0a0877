#pragma once
// What the picture wizard's drive, folder and file lists show, read from the
// file system.

#include <QList>
#include <QString>
#include <QStringList>

struct FolderEntry {
    QString path;
    QString label;
    int depth; // 0 for the root
    bool operator==(const FolderEntry &) const = default;
};

// Root paths of the mounted volumes, the root file system first.
QStringList volumeRoots();

// A cleaned absolute path of a folder that exists and can be listed, else empty.
QString reachableFolder(const QString &path);

// The folders from the root down to the folder, then its subfolders by name.
QList<FolderEntry> folderEntries(const QString &folder);

// Names of the folder's files matching "*.a;*.b" patterns, any case, by name.
QStringList matchingFiles(const QString &folder, const QString &pattern);
