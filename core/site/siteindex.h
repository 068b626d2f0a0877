#pragma once
// The files and folders of a site, read once, looked up by name within a
// folder as a server on Linux does (letter case counts) and as one on
// Windows does (it does not).

#include <QHash>
#include <QString>
#include <QStringList>

class SiteIndex
{
public:
    // Reads every file and folder under the root.
    explicit SiteIndex(const QString &root);

    const QString &root() const { return root_; }
    // The folder and file paths are clean absolute ones.
    bool isFolder(const QString &path) const { return folders_.contains(path); }
    bool exists(const QString &folder, const QString &name) const;
    // The names in the folder that differ from name only in letter case.
    QStringList namesIgnoringCase(const QString &folder, const QString &name) const;
    // Every file, sorted.
    const QStringList &files() const { return files_; }

private:
    struct Folder {
        QHash<QString, bool> names;           // a name and whether it is a folder
        QHash<QString, QStringList> byCase;   // lower-case name to the names
    };
    QString root_;
    QHash<QString, Folder> folders_;
    QStringList files_;
};
