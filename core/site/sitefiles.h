#pragma once
// The files a site is made of, told by their names: pages, pictures, style
// sheets and scripts, and the server's own settings file.

#include <QString>
#include <QStringList>

#include <initializer_list>

enum class SiteFileKind { Page, Picture, StyleSheet, Script, ServerSettings, Other };

namespace SiteFiles {

SiteFileKind kindOf(const QString &fileName);
// The patterns of the names of the kinds, in lower case, for a file list's
// filter that ignores case.
QStringList patterns(std::initializer_list<SiteFileKind> kinds);
// Every file of those kinds in the folder and its subfolders, sorted by
// path; backups ("name~") are none of them.
QStringList list(const QString &folder, std::initializer_list<SiteFileKind> kinds);

} // namespace SiteFiles
