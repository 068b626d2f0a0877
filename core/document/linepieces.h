#pragma once
// Where a very long line is cut into pieces. The text document lays a block
// out whole at every change and paint, so such a line is held as several
// blocks joined by soft breaks, which text() and the file never see.
//
// A piece is never longer than longest; two neighbouring pieces of a line
// together never hold less than leastPair, so pieces that shrink are joined.

#include <QStringView>

#include <vector>

namespace LinePieces {

inline constexpr qsizetype longest = 4096;
// How far before its even place a cut may move to fall after a tag or a space.
inline constexpr qsizetype snapReach = 128;
inline constexpr qsizetype leastPair = longest / 2 - 2 * snapReach;

// Whether the neighbouring pieces of these lengths are kept as they are.
inline bool fit(qsizetype length) { return length <= longest; }
inline bool fitTogether(qsizetype first, qsizetype second) { return first + second >= leastPair; }

// The offsets in a run of one line's text after which soft breaks go, in
// order: none for a run no longer than longest. Every piece of a run at
// least longest / 2 long holds leastPair or more, so it fits beside any
// neighbour.
std::vector<qsizetype> cuts(QStringView run);

} // namespace LinePieces
