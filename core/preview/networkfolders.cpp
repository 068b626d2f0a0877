#include "core/preview/networkfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString foldersKey = QStringLiteral("preview/networkFolders");

QString folderOf(const QString &pagePath)
{
    return QDir::cleanPath(QFileInfo(pagePath).absolutePath());
}

QStringList allowedFolders()
{
    return QSettings().value(foldersKey).toStringList();
}

} // namespace

NetworkFolders &NetworkFolders::instance()
{
    static NetworkFolders folders;
    return folders;
}

bool NetworkFolders::allowsPage(const QString &pagePath) const
{
    return allowedFolders().contains(folderOf(pagePath));
}

void NetworkFolders::setAllowedForPage(const QString &pagePath, bool allowed)
{
    if (allowed == allowsPage(pagePath))
        return;
    QStringList folders = allowedFolders();
    if (allowed)
        folders << folderOf(pagePath);
    else
        folders.removeAll(folderOf(pagePath));
    QSettings().setValue(foldersKey, folders);
    emit changed();
}
