#include "core/colouring/colourmodel.h"

#include <algorithm>
#include <limits>

namespace {

bool isPlain(const ColourRun &run)
{
    return run.colour == 0 && !run.bold;
}

bool sameLook(const ColourRun &a, const ColourRun &b)
{
    return a.colour == b.colour && a.bold == b.bold;
}

} // namespace

void ColourModel::assign(std::vector<ColourRun> runs)
{
    runs_ = std::move(runs);
    std::erase_if(runs_, [](const ColourRun &r) { return r.length <= 0 || isPlain(r); });
}

std::size_t ColourModel::firstRunEndingAfter(int pos) const
{
    auto it = std::upper_bound(runs_.begin(), runs_.end(), pos,
                               [](int p, const ColourRun &r) { return p < r.end(); });
    return std::size_t(it - runs_.begin());
}

std::vector<std::pair<int, int>> ColourModel::differences(const ColourModel &other) const
{
    constexpr int beyondAll = std::numeric_limits<int>::max();
    const std::vector<ColourRun> &a = runs_;
    const std::vector<ColourRun> &b = other.runs_;
    std::vector<std::pair<int, int>> ranges;
    // a[i] and b[j] are the first runs that end after pos.
    std::size_t i = 0;
    std::size_t j = 0;
    int pos = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j] && a[i].start >= pos) {
            pos = a[i].end();
            ++i;
            ++j;
            continue;
        }
        // The piece from pos on that has one look on each side.
        const bool inA = i < a.size() && a[i].start <= pos;
        const bool inB = j < b.size() && b[j].start <= pos;
        const int endA = inA ? a[i].end() : i < a.size() ? a[i].start : beyondAll;
        const int endB = inB ? b[j].end() : j < b.size() ? b[j].start : beyondAll;
        const int end = std::min(endA, endB);
        const bool differ = inA != inB || (inA && !sameLook(a[i], b[j]));
        if (differ) {
            if (!ranges.empty() && ranges.back().second == pos)
                ranges.back().second = end;
            else
                ranges.emplace_back(pos, end);
        }
        pos = end;
        if (inA && a[i].end() <= pos)
            ++i;
        if (inB && b[j].end() <= pos)
            ++j;
    }
    return ranges;
}

const ColourRun *ColourModel::runAt(int pos) const
{
    const std::size_t i = firstRunEndingAfter(pos);
    if (i < runs_.size() && runs_[i].start <= pos)
        return &runs_[i];
    return nullptr;
}

quint32 ColourModel::colourAt(int pos) const
{
    const ColourRun *run = runAt(pos);
    return run ? run->colour : 0;
}

bool ColourModel::boldAt(int pos) const
{
    const ColourRun *run = runAt(pos);
    return run && run->bold;
}

template<typename Change>
void ColourModel::modify(int start, int length, Change change)
{
    if (length <= 0)
        return;
    const int end = start + length;
    const std::size_t first = firstRunEndingAfter(start);
    std::size_t last = first;
    while (last < runs_.size() && runs_[last].start < end)
        ++last;

    // The range [start, end) as pieces, gaps included, with the change applied.
    std::vector<ColourRun> pieces;
    if (first < last && runs_[first].start < start)
        pieces.push_back({runs_[first].start, start - runs_[first].start,
                          runs_[first].colour, runs_[first].bold});
    int at = start;
    for (std::size_t i = first; i < last; ++i) {
        const ColourRun &run = runs_[i];
        const int from = std::max(run.start, start);
        if (from > at) {
            ColourRun gap{at, from - at, 0, false};
            change(gap);
            pieces.push_back(gap);
        }
        const int to = std::min(run.end(), end);
        ColourRun inside{from, to - from, run.colour, run.bold};
        change(inside);
        pieces.push_back(inside);
        at = to;
    }
    if (at < end) {
        ColourRun gap{at, end - at, 0, false};
        change(gap);
        pieces.push_back(gap);
    }
    if (first < last && runs_[last - 1].end() > end) {
        const ColourRun &run = runs_[last - 1];
        pieces.push_back({end, run.end() - end, run.colour, run.bold});
    }

    std::vector<ColourRun> merged;
    for (const ColourRun &piece : pieces) {
        if (isPlain(piece))
            continue;
        if (!merged.empty() && merged.back().end() == piece.start && sameLook(merged.back(), piece))
            merged.back().length += piece.length;
        else
            merged.push_back(piece);
    }
    runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(last));
    runs_.insert(runs_.begin() + std::ptrdiff_t(first), merged.begin(), merged.end());

    // Join with the neighbours across the edges of the range.
    const std::size_t after = first + merged.size();
    if (after < runs_.size() && after > 0 && runs_[after - 1].end() == runs_[after].start
        && sameLook(runs_[after - 1], runs_[after])) {
        runs_[after - 1].length += runs_[after].length;
        runs_.erase(runs_.begin() + std::ptrdiff_t(after));
    }
    if (first > 0 && first < runs_.size() && runs_[first - 1].end() == runs_[first].start
        && sameLook(runs_[first - 1], runs_[first])) {
        runs_[first - 1].length += runs_[first].length;
        runs_.erase(runs_.begin() + std::ptrdiff_t(first));
    }
}

void ColourModel::setColour(int start, int length, quint32 colour)
{
    modify(start, length, [colour](ColourRun &r) { r.colour = colour; });
}

void ColourModel::setBold(int start, int length, bool bold)
{
    modify(start, length, [bold](ColourRun &r) { r.bold = bold; });
}

void ColourModel::applyEdit(int pos, int removed, int added)
{
    if (runs_.empty())
        return;
    if (removed > 0) {
        const int end = pos + removed;
        for (std::size_t i = firstRunEndingAfter(pos); i < runs_.size(); ++i) {
            ColourRun &run = runs_[i];
            if (run.start >= end) {
                run.start -= removed;
                continue;
            }
            const int keepBefore = std::max(0, pos - run.start);
            const int keepAfter = std::max(0, run.end() - end);
            run.start = std::min(run.start, pos);
            run.length = keepBefore + keepAfter;
        }
        std::erase_if(runs_, [](const ColourRun &r) { return r.length <= 0; });
        // Runs that now touch with the same look become one.
        const std::size_t j = firstRunEndingAfter(pos - 1);
        if (j + 1 < runs_.size() && runs_[j].end() == runs_[j + 1].start
            && sameLook(runs_[j], runs_[j + 1])) {
            runs_[j].length += runs_[j + 1].length;
            runs_.erase(runs_.begin() + std::ptrdiff_t(j + 1));
        }
    }
    if (added > 0) {
        // The run holding the character before pos grows over the new text.
        std::size_t i = firstRunEndingAfter(pos - 1);
        if (i < runs_.size() && pos > 0 && runs_[i].start <= pos - 1) {
            runs_[i].length += added;
            ++i;
        }
        for (; i < runs_.size(); ++i)
            runs_[i].start += added;
    }
}
