#include "core/document/linepieces.h"

#include <QChar>

namespace LinePieces {

namespace {

// The place at or before an even cut, within snapReach, that follows a tag
// or a space; otherwise the even cut, kept off the middle of a surrogate pair.
qsizetype snapped(QStringView run, qsizetype even)
{
    for (qsizetype at = even; at > even - snapReach && at > 0; --at) {
        const QChar before = run[at - 1];
        if (before == u'>' || before == u' ')
            return at;
    }
    if (run[even].isLowSurrogate() && run[even - 1].isHighSurrogate())
        return even - 1;
    return even;
}

} // namespace

std::vector<qsizetype> cuts(QStringView run)
{
    const qsizetype n = run.size();
    if (n <= longest)
        return {};
    // Even pieces leave room for each cut to move back.
    const qsizetype pieces = (n + longest - snapReach - 1) / (longest - snapReach);
    std::vector<qsizetype> out;
    out.reserve(std::size_t(pieces - 1));
    for (qsizetype k = 1; k < pieces; ++k)
        out.push_back(snapped(run, k * n / pieces));
    return out;
}

} // namespace LinePieces
