#include "core/colouring/tagcolouring.h"

#include "core/colouring/taghighlighter.h"
#include "core/colouring/tagtext.h"

#include <limits>

// The rule: from a search start s (first 0), find the first "<" at or after
// s and the first ">" at or after it; s moves on by the length of that tag,
// counted from s itself, so while s has not passed the "<" the same tag is
// found again. Here all those repeats are taken in one step, and both
// searches only ever move forward. onStep returns whether to go on.
template<typename OnStep>
void TagColouring::scan(TagText &text, qint32 searchStart, OnStep onStep)
{
    const qint32 size = text.size();
    qint32 open = -1;
    qint32 close = -1;
    while (searchStart < size - 1) {
        if (open < searchStart && (open = text.indexOf(u'<', searchStart)) < 0)
            break;
        if (close < open && (close = text.indexOf(u'>', open)) < 0)
            break;
        const qint32 tagLength = close - open + 1;
        // Found once more for each step of its length that s stays at or before it.
        const qint32 repeats = open - searchStart < tagLength ? 1 : (open - searchStart) / tagLength + 1;
        searchStart += repeats * tagLength;
        const quint32 colour =
            TagHighlighter::colourOfTag(text.peek(open + 1, TagHighlighter::longestTagStart));
        if (!onStep(Step{open, close, searchStart, colour}))
            break;
    }
}

void TagColouring::reset()
{
    steps_.clear();
    built_ = false;
    applies_ = false;
}

std::vector<ColourRun> TagColouring::runsOf(std::size_t first, std::size_t last, qint32 bound) const
{
    std::vector<ColourRun> runs;
    runs.reserve(last - first);
    // A later tag covers the rest of an earlier one that it overlaps.
    for (std::size_t k = first; k < last; ++k) {
        const Step step = steps_.at(k);
        const qint32 nextOpen = k + 1 < steps_.size() ? steps_.at(k + 1).open : bound;
        const qint32 end = std::min({step.close + 1, nextOpen, bound});
        if (!runs.empty() && runs.back().end() == step.open && runs.back().colour == step.colour)
            runs.back().length = end - runs.back().start;
        else
            runs.push_back({step.open, end - step.open, step.colour, true});
    }
    return runs;
}

std::vector<ColourRun> TagColouring::runs() const
{
    return runsOf(0, steps_.size(), std::numeric_limits<qint32>::max());
}

std::optional<TagColouring::Change> TagColouring::colourAll(TagText &text)
{
    std::vector<Step> steps;
    steps.reserve(std::size_t(text.size() / 32));
    scan(text, 0, [&steps](const Step &step) {
        steps.push_back(step);
        return true;
    });
    steps_.assign(std::move(steps));
    built_ = true;
    applies_ = false;
    return finish(text, {0, text.size(), runsOf(0, steps_.size(), text.size())});
}

std::optional<TagColouring::Change> TagColouring::finish(TagText &text, Change change)
{
    const bool appliedBefore = applies_;
    applies_ = !steps_.empty() || text.indexOf(u'>', 0) >= 0;
    if (!applies_)
        return std::nullopt;
    if (!appliedBefore)
        return Change{0, text.size(), runsOf(0, steps_.size(), text.size())};
    return change;
}

std::optional<TagColouring::Change> TagColouring::followEdit(TagText &text, qint32 pos, qint32 removed,
                                                              qint32 added)
{
    if (!built_)
        return colourAll(text);
    const qint32 delta = added - removed;
    const qint32 oldEditEnd = pos + removed;
    // The steps before kept are untouched: their tags close before the edit.
    const std::size_t kept = steps_.partitionPoint([pos](const Step &step) { return step.close < pos; });
    const qint32 resumeAt = kept > 0 ? steps_.at(kept - 1).next : 0;
    const std::size_t oldCount = steps_.size();
    std::vector<Step> fresh;
    // The old step whose search start the new course may meet, in old positions.
    std::size_t old = kept;
    bool met = false;
    scan(text, resumeAt, [&](const Step &step) {
        fresh.push_back(step);
        for (; old < oldCount; ++old) {
            const qint32 oldNext = steps_.at(old).next;
            if (oldNext >= oldEditEnd && oldNext + delta >= step.next) {
                met = oldNext + delta == step.next;
                break;
            }
        }
        return !met;
    });
    if (met) {
        steps_.replace(kept, old + 1, fresh.begin(), fresh.end());
        steps_.shiftFrom(kept + fresh.size(), delta);
    } else {
        steps_.replace(kept, oldCount, fresh.begin(), fresh.end());
    }
    const std::size_t firstChanged = kept > 0 ? kept - 1 : 0;
    const std::size_t afterChanged = kept + fresh.size();
    const qint32 from = kept > 0 ? steps_.at(firstChanged).open : 0;
    const qint32 to = afterChanged < steps_.size() ? steps_.at(afterChanged).open : text.size();
    return finish(text, {from, to, runsOf(firstChanged, afterChanged, to)});
}
