/*
 * Keeps coloured and bold stretches as sorted runs that do not overlap; text outside them is black
 * and regular. Changes of look cut the range into pieces and put them back through one routine,
 * which also takes in the neighbouring runs, so that equal looks that touch become one run. Edits
 * of the text reshape only the runs near the edit and shift the later ones as a block. Lookups and
 * edits find their runs by binary search, which works only while the order holds.
 */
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

// Joins touching runs of one look and drops the plain ones.
std::vector<ColourRun> joined(const std::vector<ColourRun> &pieces)
{
    std::vector<ColourRun> out;
    out.reserve(pieces.size());
    for (const ColourRun &piece : pieces) {
        // Leaving plain pieces out is how colouring gets erased: a piece set to black and regular
        // simply leaves a gap.
        if (piece.length <= 0 || isPlain(piece))
            continue;
        if (!out.empty() && out.back().end() == piece.start && sameLook(out.back(), piece))
            out.back().length += piece.length;
        else
            out.push_back(piece);
    }
    return out;
}

} // namespace

void ColourModel::assign(std::vector<ColourRun> runs)
{
    // Drops empty and plain runs but neither sorts nor joins the rest.
    std::erase_if(runs, [](const ColourRun &r) { return r.length <= 0 || isPlain(r); });
    runs_.assign(std::move(runs));
}

std::size_t ColourModel::firstRunEndingAfter(int pos) const
{
    // Sorted runs that do not overlap have rising ends as well, so the ends can be searched by
    // halves.
    return runs_.partitionPoint([pos](const ColourRun &r) { return r.end() <= pos; });
}

void ColourModel::replacePieces(int from, int to, std::vector<ColourRun> pieces)
{
    // Runs [first, last) overlap [from, to); the one on each side may touch it.
    const std::size_t first = firstRunEndingAfter(from);
    const std::size_t last =
        std::max(first, runs_.partitionPoint([to](const ColourRun &r) { return r.start < to; }));
    std::vector<ColourRun> around;
    // Room for the four possible extras: a neighbour on each side and the two cut ends.
    around.reserve(pieces.size() + 4);
    if (first > 0)
        around.push_back(runs_.at(first - 1));
    // With one run [0, 10) and the range [4, 6), head and tail come from the same run: [0, 4) and
    // [6, 10) keep its look, and the new pieces go between them.
    if (first < last) {
        const ColourRun head = runs_.at(first);
        if (head.start < from)
            around.push_back({head.start, from - head.start, head.colour, head.bold});
    }
    around.insert(around.end(), pieces.begin(), pieces.end());
    if (first < last) {
        const ColourRun tail = runs_.at(last - 1);
        if (tail.end() > to)
            around.push_back({to, tail.end() - to, tail.colour, tail.bold});
    }
    if (last < runs_.size())
        around.push_back(runs_.at(last));
    const std::vector<ColourRun> merged = joined(around);
    // The neighbours were put into the merged list, so they have to be replaced too, or they would
    // appear twice.
    runs_.replace(first - (first > 0 ? 1 : 0), last + (last < runs_.size() ? 1 : 0), merged.begin(),
                  merged.end());
}

void ColourModel::replace(int from, int to, const std::vector<ColourRun> &runs)
{
    if (from < to)
        replacePieces(from, to, runs);
}

std::vector<std::pair<int, int>> ColourModel::differences(const ColourModel &other) const
{
    // Stands for the next boundary of a side that has no runs left. The loop runs only while the
    // other side has one, so the smaller end stays a real position.
    constexpr int beyondAll = std::numeric_limits<int>::max();
    const std::size_t sizeA = runs_.size();
    const std::size_t sizeB = other.runs_.size();
    std::vector<std::pair<int, int>> ranges;
    // a and b are the first runs of each side that end after pos.
    std::size_t i = 0;
    std::size_t j = 0;
    int pos = 0;
    // For runs of one look at [0, 5) here and [3, 8) in the other model, the steps end at 3, 5 and
    // 8 and give the ranges (0, 3) and (5, 8).
    while (i < sizeA || j < sizeB) {
        const ColourRun a = i < sizeA ? runs_.at(i) : ColourRun{};
        const ColourRun b = j < sizeB ? other.runs_.at(j) : ColourRun{};
        // Equal runs are passed whole, and the gap before them is plain on both sides. The test
        // against pos keeps out runs whose beginning has already been compared.
        if (i < sizeA && j < sizeB && a == b && a.start >= pos) {
            pos = a.end();
            ++i;
            ++j;
            continue;
        }
        // The piece from pos on that has one look on each side.
        const bool inA = i < sizeA && a.start <= pos;
        const bool inB = j < sizeB && b.start <= pos;
        const int endA = inA ? a.end() : i < sizeA ? a.start : beyondAll;
        const int endB = inB ? b.end() : j < sizeB ? b.start : beyondAll;
        const int end = std::min(endA, endB);
        const bool differ = inA != inB || (inA && !sameLook(a, b));
        if (differ) {
            // Continues the last range when the difference goes on across a boundary, even if the
            // looks have changed there.
            if (!ranges.empty() && ranges.back().second == pos)
                ranges.back().second = end;
            else
                ranges.emplace_back(pos, end);
        }
        pos = end;
        if (inA && a.end() <= pos)
            ++i;
        if (inB && b.end() <= pos)
            ++j;
    }
    return ranges;
}

std::optional<ColourRun> ColourModel::runAt(int pos) const
{
    // Earlier runs end at or before pos and later ones start further on, so only this run can hold
    // it.
    const std::size_t i = firstRunEndingAfter(pos);
    if (i < runs_.size() && runs_.at(i).start <= pos)
        return runs_.at(i);
    return std::nullopt;
}

quint32 ColourModel::colourAt(int pos) const
{
    const auto run = runAt(pos);
    return run ? run->colour : 0;
}

bool ColourModel::boldAt(int pos) const
{
    const auto run = runAt(pos);
    return run && run->bold;
}

template<typename Change>
void ColourModel::modify(int start, int length, Change change)
{
    if (length <= 0)
        return;
    const int end = start + length;
    // The range as pieces, gaps included, with the change applied.
    std::vector<ColourRun> pieces;
    // Everything before this position is already covered by pieces. For a run [2, 4) and the range
    // [0, 6) the pieces are [0, 2), [2, 4) and [4, 6); without the gaps, text that had no run
    // would miss the change.
    int at = start;
    for (std::size_t i = firstRunEndingAfter(start); i < runs_.size(); ++i) {
        const ColourRun run = runs_.at(i);
        if (run.start >= end)
            break;
        const int from = std::max(run.start, start);
        if (from > at)
            pieces.push_back({at, from - at, 0, false});
        const int to = std::min(run.end(), end);
        pieces.push_back({from, to - from, run.colour, run.bold});
        at = to;
    }
    if (at < end)
        pieces.push_back({at, end - at, 0, false});
    for (ColourRun &piece : pieces)
        change(piece);
    replacePieces(start, end, std::move(pieces));
}

// Boldness is kept. Colour 0 removes a regular run altogether, while a bold one stays for its
// boldness.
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
    const int removedEnd = pos + removed;
    // The runs that hold the character before pos, overlap the removed
    // characters or start right after them; the later ones only move.
    const std::size_t first = firstRunEndingAfter(pos - 1);
    const std::size_t last = std::max(
        first, runs_.partitionPoint([removedEnd](const ColourRun &r) { return r.start <= removedEnd; }));
    std::vector<ColourRun> touched;
    touched.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        ColourRun run = runs_.at(i);
        // For a run [2, 6), with 3 characters removed at 4 and 1 added, 2 characters stay before
        // the edit and none after it. The run shrinks to [2, 4) and then grows to [2, 5).
        const int keepBefore = std::clamp(pos - run.start, 0, run.length);
        const int keepAfter = std::max(0, run.end() - removedEnd);
        run.start = std::min(run.start, pos);
        run.length = keepBefore + keepAfter;
        touched.push_back(run);
    }
    // Runs that were wholly removed have length 0 and disappear here, and equal looks brought
    // together by the removal become one run.
    touched = joined(touched);
    // The run holding the character before pos grows over the new text.
    for (ColourRun &run : touched) {
        // A run that starts at pos does not hold the character before it, so it moves on instead
        // of growing.
        if (run.start >= pos)
            run.start += added;
        else if (run.end() >= pos)
            run.length += added;
    }
    runs_.replace(first, last, touched.begin(), touched.end());
    // The first run left to shift now follows the replaced ones. It started beyond the removed
    // text, so a gap remains and no further joining is needed.
    runs_.shiftFrom(first + touched.size(), added - removed);
}
