#pragma once
// The texts the file dialogs exchange: a filter with NULs for its bars, and
// the returned file buffer split into full paths and names.

#include <QStringList>

namespace FileDialogText {

// Replaces every "|" of the filter by a NUL, in place, and returns it.
QString ConvertFilter(QString &filter);

struct ChosenFiles
{
    QStringList paths;
    QStringList titles;
};

// The buffer up to its first two NULs: one full path, or a folder followed
// by names, all ended by single NULs.
ChosenFiles ParseFileNames(const QString &buffer);

} // namespace FileDialogText
