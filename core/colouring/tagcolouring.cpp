#include "core/colouring/tagcolouring.h"

#include "core/colouring/taghighlighter.h"
#include "core/colouring/tagtext.h"

#include <limits>

namespace {

constexpr qint32 beyondAll = std::numeric_limits<qint32>::max();

} // namespace

// The rule: from a search start s (first 0), find the first "<" at or after
// s and the first ">" at or after it; s moves on by the length of that tag,
// counted from s itself, so while s has not passed the "<" the same tag is
// found again. Here all those repeats are taken in one step, and both
// searches only ever move forward.
class TagColouring::Scanner
{
public:
    Scanner(TagText &text, qint32 searchStart) : text_(text), searchStart_(searchStart) {}

    std::optional<Step> next()
    {
        if (searchStart_ >= text_.size() - 1)
            return std::nullopt;
        // The "<" after the last tag's is the first at or after the search
        // start unless the search start passed it.
        if (open_ < searchStart_)
            open_ = openAfterLast_ != unknown && (openAfterLast_ < 0 || openAfterLast_ >= searchStart_)
                        ? openAfterLast_
                        : text_.indexOf(u'<', searchStart_);
        if (open_ < 0)
            return std::nullopt;
        if (close_ < open_ && (close_ = text_.indexOf(u'>', open_)) < 0)
            return std::nullopt;
        // The text is read forward only: the tag's start before the next "<".
        const quint32 colour =
            TagHighlighter::colourOfTag(text_.peek(open_ + 1, TagHighlighter::longestTagStart));
        openAfterLast_ = text_.indexOf(u'<', open_ + 1);
        const Step step{open_, close_, nextSearchStart(searchStart_, open_, close_), colour,
                        openAfterLast_ < 0 || openAfterLast_ > close_};
        searchStart_ = step.next;
        return step;
    }

private:
    static constexpr qint32 unknown = -2;
    TagText &text_;
    qint32 searchStart_;
    qint32 open_ = -1;
    qint32 close_ = -1;
    qint32 openAfterLast_ = unknown;
};

qint32 TagColouring::nextSearchStart(qint32 s, qint32 open, qint32 close)
{
    const qint32 tagLength = close - open + 1;
    // Found once more for each step of its length that s stays at or before it.
    const qint32 repeats = open - s < tagLength ? 1 : (open - s) / tagLength + 1;
    return s + repeats * tagLength;
}

void TagColouring::reset()
{
    steps_.clear();
    innerOpenSteps_.clear();
    statesValid_ = 0;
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
    return runsOf(0, steps_.size(), beyondAll);
}

std::optional<TagColouring::Change> TagColouring::colourAll(TagText &text)
{
    std::vector<Step> steps;
    steps.reserve(std::size_t(text.size() / 32));
    std::vector<qint32> innerOpens;
    Scanner scanner(text, 0);
    while (const auto step = scanner.next()) {
        steps.push_back(*step);
        if (!step->simple)
            innerOpens.push_back(step->open);
    }
    steps_.assign(std::move(steps));
    innerOpenSteps_.assign(std::move(innerOpens));
    statesValid_ = steps_.size();
    built_ = true;
    applies_ = !steps_.empty() || text.indexOf(u'>', 0) >= 0;
    if (!applies_)
        return std::nullopt;
    return Change{0, text.size(), runsOf(0, steps_.size(), text.size())};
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

void TagColouring::updateStatesBefore(std::size_t index)
{
    // No step from statesValid_ on has a "<" inside: each is the first tag
    // after the one before it, whatever the state.
    for (; statesValid_ < index; ++statesValid_) {
        const qint32 s = statesValid_ > 0 ? steps_.at(statesValid_ - 1).next : 0;
        Step step = steps_.at(statesValid_);
        step.next = nextSearchStart(s, step.open, step.close);
        steps_.set(statesValid_, step);
    }
}

bool TagColouring::anyInnerOpenFrom(std::size_t index) const
{
    if (index >= steps_.size())
        return false;
    const qint32 open = steps_.at(index).open;
    return innerOpenSteps_.partitionPoint([open](qint32 p) { return p < open; }) < innerOpenSteps_.size();
}

void TagColouring::replaceSteps(std::size_t first, std::size_t last, const std::vector<Step> &fresh,
                                qint32 delta)
{
    const qint32 from = first < steps_.size() ? steps_.at(first).open : beyondAll;
    const qint32 to = last < steps_.size() ? steps_.at(last).open : beyondAll;
    const std::size_t innerFirst = innerOpenSteps_.partitionPoint([from](qint32 p) { return p < from; });
    const std::size_t innerLast = innerOpenSteps_.partitionPoint([to](qint32 p) { return p < to; });
    std::vector<qint32> innerOpens;
    for (const Step &step : fresh) {
        if (!step.simple)
            innerOpens.push_back(step.open);
    }
    innerOpenSteps_.replace(innerFirst, innerLast, innerOpens.begin(), innerOpens.end());
    innerOpenSteps_.shiftFrom(innerFirst + innerOpens.size(), delta);
    steps_.replace(first, last, fresh.begin(), fresh.end());
    steps_.shiftFrom(first + fresh.size(), delta);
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
    updateStatesBefore(kept);
    const std::size_t oldCount = steps_.size();
    const std::size_t oldStatesValid = statesValid_;
    // An old step past the edit, in new positions.
    const auto oldStep = [&](std::size_t index) {
        Step step = steps_.at(index);
        ShiftStep()(step, delta);
        return step;
    };

    std::vector<Step> fresh;
    std::size_t old = kept;       // the first old step not yet passed
    std::size_t changedSteps = 0; // fresh steps from this one on are the old ones
    enum class Stop { Ended, Met, StateFree } stop = Stop::Ended;
    // Searching the text; without it the next tag is the next old step.
    std::optional<Scanner> scanner(std::in_place, text, kept > 0 ? steps_.at(kept - 1).next : 0);
    for (;;) {
        if (!scanner) {
            const qint32 s = fresh.back().next;
            if (old == oldCount || s >= text.size() - 1) {
                scanner.emplace(text, s);
                continue;
            }
            const Step was = oldStep(old++);
            Step step = was;
            step.next = nextSearchStart(s, step.open, step.close);
            fresh.push_back(step);
            if (old - 1 < oldStatesValid && was.next == step.next) {
                stop = Stop::Met;
                break;
            }
            if (!step.simple) {
                scanner.emplace(text, step.next);
            } else if (!anyInnerOpenFrom(old)) {
                stop = Stop::StateFree;
                break;
            }
            continue;
        }
        const auto step = scanner->next();
        if (!step)
            break;
        fresh.push_back(*step);
        bool passedOld = false;
        while (old < oldCount
               && (steps_.at(old).open < oldEditEnd || oldStep(old).open < step->open)) {
            ++old;
            passedOld = true;
        }
        const bool same = old < oldCount && step->open >= pos + added && oldStep(old).sameTag(*step);
        // A tag of its own changes its run and the one before; passed old
        // tags change the run before.
        if (!same || passedOld)
            changedSteps = fresh.size() - (same ? 1 : 0);
        if (!same)
            continue;
        const Step was = oldStep(old++);
        if (old - 1 < oldStatesValid && was.next == step->next) {
            stop = Stop::Met;
            break;
        }
        // Past a tag with no "<" inside, the old steps show the way.
        if (step->simple)
            scanner.reset();
    }
    const std::size_t last = stop == Stop::Ended ? oldCount : old;
    replaceSteps(kept, last, fresh, delta);
    switch (stop) {
    case Stop::Met:
        statesValid_ = kept + fresh.size() + (oldStatesValid - old);
        break;
    case Stop::StateFree:
        statesValid_ = kept + fresh.size();
        break;
    case Stop::Ended:
        statesValid_ = steps_.size();
        changedSteps = fresh.size();
        break;
    }
    const std::size_t firstChanged = kept > 0 ? kept - 1 : 0;
    const std::size_t afterChanged = kept + changedSteps;
    const qint32 from = kept > 0 ? steps_.at(firstChanged).open : 0;
    const qint32 to = afterChanged < steps_.size() ? steps_.at(afterChanged).open : text.size();
    return finish(text, {from, to, runsOf(firstChanged, afterChanged, to)});
}
