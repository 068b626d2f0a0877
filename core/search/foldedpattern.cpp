/*
 * Folds case by tables over all UTF-16 units, filled once, and prepares each pattern with a
 * fallback table that tells how much of a partial match survives a mismatch. Stepping compares
 * folded units only, so a caller folds each unit of its text first and carries the matched count
 * from one step to the next.
 */
#include "core/search/foldedpattern.h"

#include <QChar>

#include <array>

namespace {

constexpr std::size_t unitCount = 0x10000;

// The fold of every UTF-16 unit, and the units of each fold linked in a ring.
struct FoldTables {
    std::array<char16_t, unitCount> fold;
    std::array<char16_t, unitCount> nextOfSameFold;
    std::array<int, unitCount> firstOfFold; // -1: no unit has this fold

    FoldTables()
    {
        std::vector<int> lastOfFold(unitCount, -1);
        firstOfFold.fill(-1);
        for (std::size_t u = 0; u < unitCount; ++u) {
            const auto unit = char16_t(u);
            const auto f = char16_t(QChar::toCaseFolded(char32_t(unit)));
            fold[u] = f;
            if (firstOfFold[f] < 0)
                firstOfFold[f] = int(u);
            else
                nextOfSameFold[std::size_t(lastOfFold[f])] = unit;
            // Each new unit closes the ring back to the first. For the fold 'a', 'A' comes first
            // and links to itself; then 'a' is linked after 'A' and points back to it.
            nextOfSameFold[u] = char16_t(firstOfFold[f]);
            lastOfFold[f] = int(u);
        }
    }
};

const FoldTables &tables()
{
    // Filled on first use, which the language guards against several threads at once, and only
    // read afterwards.
    static const FoldTables instance;
    return instance;
}

} // namespace

char16_t FoldedPattern::fold(char16_t c)
{
    return tables().fold[c];
}

FoldedPattern::FoldedPattern(QStringView text)
{
    const FoldTables &t = tables();
    folded_.reserve(std::size_t(text.size()));
    for (const QChar c : text)
        folded_.push_back(t.fold[c.unicode()]);
    if (folded_.empty())
        return;

    // Each entry is the length of the longest shorter prefix that also ends at that unit: "aabaaa"
    // gives 0, 1, 0, 1, 2, 2.
    fallback_.assign(folded_.size(), 0);
    for (std::size_t i = 1, matched = 0; i < folded_.size(); ++i) {
        while (matched > 0 && folded_[i] != folded_[matched])
            matched = std::size_t(fallback_[matched - 1]);
        if (folded_[i] == folded_[matched])
            ++matched;
        fallback_[i] = qsizetype(matched);
    }
}

std::vector<char16_t> FoldedPattern::unitsFoldingTo(char16_t folded)
{
    const FoldTables &t = tables();
    std::vector<char16_t> units;
    if (t.firstOfFold[folded] < 0)
        return units;
    const auto first = char16_t(t.firstOfFold[folded]);
    char16_t unit = first;
    do {
        units.push_back(unit);
        unit = t.nextOfSameFold[unit];
    } while (unit != first);
    return units;
}

qsizetype FoldedPattern::step(qsizetype matched, char16_t folded) const
{
    // With "abab" and 3 units matched, an 'a' falls back to 1, then to 0, and matches the first
    // unit, giving 1.
    while (matched > 0 && folded_[std::size_t(matched)] != folded)
        matched = fallback_[std::size_t(matched - 1)];
    if (folded_[std::size_t(matched)] == folded)
        ++matched;
    return matched;
}
