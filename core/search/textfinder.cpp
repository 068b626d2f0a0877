/*
 * Builds forward, backward and bulk searches on SearchPattern::find, which only looks forward.
 * next tries from the given position and then from the start of the range; previous scans ever
 * larger stretches before the position and keeps the last match. Matches must end within the
 * range, but the text before it still counts as context.
 */
#include "core/search/textfinder.h"

#include <algorithm>

namespace {

// How far back a search for the previous match first looks; it looks four
// times as far each time it finds nothing.
constexpr qsizetype firstLookBack = 4096;

} // namespace

// The pattern is held by reference and the text as a view, so both must outlive the finder.
TextFinder::TextFinder(const SearchPattern &pattern, QStringView text, TextRange range)
    : pattern_(pattern)
    , text_(text)
    , range_{std::clamp<qsizetype>(range.begin, 0, text.size()),
             std::clamp<qsizetype>(range.end, 0, text.size())}
{
    // A reversed range becomes empty, 8 to 5 turning into 5 to 5; the clamps in next and previous
    // need begin not above end.
    range_.begin = std::min(range_.begin, range_.end);
}

std::optional<TextMatch> TextFinder::firstFrom(qsizetype from, bool skipEmptyAtFrom) const
{
    std::optional<TextMatch> found = pattern_.find(text_, from, range_.end);
    if (found && skipEmptyAtFrom && found->length == 0 && found->start == from)
        found = pattern_.find(text_, SearchPattern::continueAfter(text_, *found), range_.end);
    return found;
}

std::optional<FoundMatch> TextFinder::next(qsizetype from, bool skipEmptyAtFrom) const
{
    from = std::clamp(from, range_.begin, range_.end);
    if (auto found = firstFrom(from, skipEmptyAtFrom))
        return FoundMatch{std::move(*found), false};
    // Not stopped at from, so a sole match is found again, marked as wrapped, even an empty one
    // that was just skipped.
    if (auto found = firstFrom(range_.begin, false))
        return FoundMatch{std::move(*found), true};
    return std::nullopt;
}

std::optional<FoundMatch> TextFinder::previous(qsizetype before) const
{
    // One past the end below lets an empty match at the very end of the range count.
    before = std::clamp(before, range_.begin, range_.end);
    if (auto found = lastBetween(range_.begin, before))
        return FoundMatch{std::move(*found), false};
    // Round from the end: the last match of all, which may start at before.
    if (auto found = lastBetween(before, range_.end + 1))
        return FoundMatch{std::move(*found), true};
    return std::nullopt;
}

std::optional<TextMatch> TextFinder::lastBetween(qsizetype from, qsizetype before) const
{
    // With before at 10000 and from at 0, the first scan starts at 5904 and the second, 16384
    // back, is held at 0 and is the last.
    for (qsizetype lookBack = firstLookBack;; lookBack *= 4) {
        const qsizetype scanFrom = std::max(from, before - lookBack);
        std::optional<TextMatch> last;
        // Moving found away leaves its start and length intact, and continueAfter reads nothing
        // else.
        for (auto found = pattern_.find(text_, scanFrom, range_.end); found && found->start < before;
             found = pattern_.find(text_, SearchPattern::continueAfter(text_, *found), range_.end))
            last = std::move(found);
        if (last || scanFrom == from)
            return last;
    }
}

std::vector<TextMatch> TextFinder::all(qsizetype from, qsizetype to, std::size_t limit) const
{
    std::vector<TextMatch> matches;
    // Only the start is held below to; a match may end beyond it, up to the end of the range.
    for (auto found = pattern_.find(text_, std::max(from, range_.begin), range_.end);
         found && found->start < to && matches.size() < limit;
         found = pattern_.find(text_, SearchPattern::continueAfter(text_, *found), range_.end))
        matches.push_back(std::move(*found));
    return matches;
}
