#pragma once
// Replacing in the page files of a folder that are not open, as Find in
// files reads them: each in its own code page with its own line breaks,
// only the matches changed, written through the normal save with a backup
// of what it was.

#include "core/document/document.h"
#include "core/search/searchpattern.h"

#include <QString>

namespace FileReplace {

struct Count {
    QString path;
    qsizetype count = 0;
    FileIdentity identity; // of the file counted in
    QString failure;       // why it could not be read
};

struct Outcome {
    qsizetype count = 0;   // the matches replaced
    QString failure;       // why the file was left as it was
};

// The matches of a file, and of a text.
Count count(const QString &path, const SearchPattern &pattern);
qsizetype matches(QStringView text, const SearchPattern &pattern);
// Replaces every match of the file, when it is still the file counted.
Outcome replace(const Count &counted, const SearchPattern &pattern, const QString &replacement,
                const QString &backupFolder);
// The text with every match replaced (a line break in the replacement of
// the kind given), and how many there were.
QString replaced(QStringView text, const SearchPattern &pattern, const QString &replacement,
                 LineBreak lineBreak, qsizetype *count = nullptr);

} // namespace FileReplace
