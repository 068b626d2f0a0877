#pragma once
// What every file dialog of the program shares: Qt's own widgets, file types
// told by their names alone (a folder shows without reading any file), sizes
// in Russian units, and filters shown with their descriptions as given.

#include <QStringList>

class QFileDialog;

namespace FileDialogSetup {

void prepare(QFileDialog &dialog);

// Sets "description|pattern;pattern|..." pairs: each description is shown as
// it is written, and its patterns filter the files. Returns Qt's filters, in
// the order of the pairs, as selectNameFilter takes them.
QStringList setFilter(QFileDialog &dialog, const QString &filter);

// The place in filters of the one the dialog shows as selected, -1 for none.
qsizetype selectedFilter(const QFileDialog &dialog, const QStringList &filters);

} // namespace FileDialogSetup
