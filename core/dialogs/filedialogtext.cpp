/*
 * Puts NULs into a "|" separated filter, and splits a NUL separated file buffer into paths and
 * titles.
 */
#include "core/dialogs/filedialogtext.h"

namespace FileDialogText {

namespace {
constexpr QChar separator(u'/');
constexpr QChar nul(u'\0');
} // namespace

QString ConvertFilter(QString &filter)
{
    filter.replace(QLatin1Char('|'), nul);
    return filter;
}

ChosenFiles ParseFileNames(const QString &buffer)
{
    // Without a double NUL the index is -1, and left() then keeps the whole buffer.
    const QString list = buffer.left(buffer.indexOf(QString(2, nul)));
    ChosenFiles files;
    if (!list.contains(nul)) {
        files.paths << list;
        files.titles << list.mid(list.lastIndexOf(separator) + 1);
        return files;
    }
    // The folder comes first: "/d", "a", "b" gives "/d/a" and "/d/b".
    QStringList parts = list.split(nul);
    QString folder = parts.takeFirst();
    if (!folder.endsWith(separator))
        folder += separator;
    for (const QString &name : std::as_const(parts)) {
        files.paths << folder + name;
        files.titles << name;
    }
    return files;
}

} // namespace FileDialogText
