/*
 * Compares two texts as bags of lines: the old lines are tallied, and each new line uses up one
 * equal old line if any is left. The lines are views into the arguments, so nothing is copied.
 */
#include "core/checking/linechanges.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

// Lines end with LF, CR LF or a lone CR; a final line break ends the last line.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

int LineChanges::count(QStringView before, QStringView after)
{
    const QList<QStringView> oldLines = linesOf(before);
    const QList<QStringView> newLines = linesOf(after);
    QHash<QStringView, int> unmatched;
    for (const QStringView line : oldLines)
        ++unmatched[line];
    qsizetype kept = 0;
    for (const QStringView line : newLines) {
        const auto found = unmatched.find(line);
        // Repeats count separately: old a, a, b against new a, c keeps one line, giving 3 - 1 = 2.
        if (found != unmatched.end() && *found > 0) {
            --*found;
            ++kept;
        }
    }
    return int(std::max(oldLines.size(), newLines.size()) - kept);
}
