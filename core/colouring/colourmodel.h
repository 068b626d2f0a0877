#pragma once
// Colour and boldness of the document's characters, kept apart from the text
// so that colouring is presentation only. Positions are those of the text
// document (a line break counts once). An edit costs the runs it touches
// and the distance from the previous edit, not the number of runs.

#include "core/colouring/gaplist.h"

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

struct ColourRun {
    int start = 0;
    int length = 0;
    quint32 colour = 0; // 0x00BBGGRR
    bool bold = false;
    int end() const { return start + length; }
    bool operator==(const ColourRun &) const = default;
};

class ColourModel
{
public:
    bool isEmpty() const { return runs_.empty(); }
    std::size_t runCount() const { return runs_.size(); }
    ColourRun run(std::size_t i) const { return runs_.at(i); }
    std::vector<ColourRun> runs() const { return runs_.toVector(); }

    void clear() { runs_.clear(); }
    // Replaces everything; runs must be sorted and must not overlap.
    void assign(std::vector<ColourRun> runs);
    // Replaces the colouring of [from, to) by runs, which lie inside it.
    void replace(int from, int to, const std::vector<ColourRun> &runs);
    void setColour(int start, int length, quint32 colour);
    void setBold(int start, int length, bool bold);

    quint32 colourAt(int pos) const;
    bool boldAt(int pos) const;

    // Follows an edit of the text; inserted characters take the look of the
    // character before them.
    void applyEdit(int pos, int removed, int added);

    // Index of the first run that ends after pos.
    std::size_t firstRunEndingAfter(int pos) const;

    // The ranges [first, second) where this colouring and other differ, in
    // order, touching ranges joined; linear in the number of runs.
    std::vector<std::pair<int, int>> differences(const ColourModel &other) const;

private:
    struct ShiftRun {
        void operator()(ColourRun &run, int delta) const { run.start += delta; }
    };
    template<typename Change>
    void modify(int start, int length, Change change);
    // Puts pieces (sorted, inside [from, to)) in place of [from, to), joining
    // runs of one look.
    void replacePieces(int from, int to, std::vector<ColourRun> pieces);
    std::optional<ColourRun> runAt(int pos) const;

    GapList<ColourRun, ShiftRun> runs_; // sorted, disjoint, never black and regular
};
