#pragma once
// Finds the next or the previous match of a pattern within a range of a
// text, going round to the other end of the range when it reaches one.

#include "core/search/searchpattern.h"

struct TextRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

struct FoundMatch {
    TextMatch match;
    bool wrapped = false; // found only after going round
};

class TextFinder
{
public:
    TextFinder(const SearchPattern &pattern, QStringView text, TextRange range);

    // The first match at or after from; with skipEmptyAtFrom an empty match
    // right at from (the one found last time) does not count.
    std::optional<FoundMatch> next(qsizetype from, bool skipEmptyAtFrom) const;
    // The last match that starts before before.
    std::optional<FoundMatch> previous(qsizetype before) const;
    // The matches that start in [from, to), at most limit of them.
    std::vector<TextMatch> all(qsizetype from, qsizetype to, std::size_t limit) const;

private:
    std::optional<TextMatch> firstFrom(qsizetype from, bool skipEmptyAtFrom) const;
    // The last match of a scan that starts in [from, before).
    std::optional<TextMatch> lastBetween(qsizetype from, qsizetype before) const;

    const SearchPattern &pattern_;
    QStringView text_;
    TextRange range_;
};
