/*
 * Keeps the allowed folders in the settings as cleaned absolute paths, matched exactly, so a
 * subfolder needs its own entry.
 */
#include "core/preview/networkfolders.h"

#include "core/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderOf(const QString &pagePath)
{
    return QDir::cleanPath(QFileInfo(pagePath).absolutePath());
}

} // namespace

namespace NetworkFolders {

bool allowsPage(const QString &pagePath)
{
    return Settings::instance().networkFolders.value().contains(folderOf(pagePath));
}

void setAllowedForPage(const QString &pagePath, bool allowed)
{
    // Nothing to change, so the setting is not written.
    if (allowed == allowsPage(pagePath))
        return;
    QStringList folders = Settings::instance().networkFolders.value();
    // Takes out every copy, so one call is enough to disallow a folder listed twice.
    folders.removeAll(folderOf(pagePath));
    if (allowed)
        folders << folderOf(pagePath);
    Settings::instance().networkFolders.setValue(folders);
}

} // namespace NetworkFolders
