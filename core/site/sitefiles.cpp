/*
 * Sorts files into kinds by name alone; no file is opened. One table of patterns serves both
 * directions: kindOf goes from a name to its kind, patterns from kinds to their patterns. list
 * walks a folder tree and keeps the files whose kindOf is among the kinds asked for.
 */
#include "core/site/sitefiles.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

struct KindPatterns {
    SiteFileKind kind;
    QStringList patterns;
};

// The result of the search is dereferenced directly, so every kind needs a row, even Other with
// its empty list.
const KindPatterns &patternsOf(SiteFileKind kind)
{
    static const KindPatterns table[] = {
        {SiteFileKind::Page, {"*.html", "*.htm", "*.shtml", "*.xhtml"}},
        {SiteFileKind::Picture, {"*.gif", "*.jpg", "*.jpeg", "*.png", "*.bmp", "*.svg", "*.webp", "*.ico"}},
        {SiteFileKind::StyleSheet, {"*.css"}},
        {SiteFileKind::Script, {"*.js"}},
        {SiteFileKind::ServerSettings, {".htaccess"}},
        {SiteFileKind::Other, {}},
    };
    return *std::find_if(std::begin(table), std::end(table),
                         [kind](const KindPatterns &entry) { return entry.kind == kind; });
}

bool matches(const QString &fileName, const QStringList &patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&fileName](const QString &pattern) {
        // A pattern is either a star and a suffix or a whole name: "*.htm" takes INDEX.HTM but not
        // index.html, and "index.html~" ends in none of the suffixes.
        return pattern.startsWith(u'*') ? fileName.endsWith(QStringView(pattern).sliced(1), Qt::CaseInsensitive)
                                        : fileName.compare(pattern, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

namespace SiteFiles {

SiteFileKind kindOf(const QString &fileName)
{
    for (const SiteFileKind kind : {SiteFileKind::Page, SiteFileKind::Picture, SiteFileKind::StyleSheet,
                                    SiteFileKind::Script, SiteFileKind::ServerSettings}) {
        if (matches(fileName, patternsOf(kind).patterns))
            return kind;
    }
    return SiteFileKind::Other;
}

QStringList patterns(std::initializer_list<SiteFileKind> kinds)
{
    QStringList all;
    for (const SiteFileKind kind : kinds)
        all += patternsOf(kind).patterns;
    return all;
}

QStringList list(const QString &folder, std::initializer_list<SiteFileKind> kinds)
{
    QStringList files;
    // Names that start with a dot are hidden on Unix, so .htaccess would be missed without the
    // Hidden flag.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (std::find(kinds.begin(), kinds.end(), kindOf(it.fileName())) != kinds.end())
            files << path;
    }
    files.sort();
    return files;
}

} // namespace SiteFiles
