#pragma once
// Colour and boldness of the document's characters, kept apart from the text
// so that colouring is presentation only. Positions are those of the text
// document (a line break counts once).

#include <QtGlobal>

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
    const std::vector<ColourRun> &runs() const { return runs_; }

    void clear() { runs_.clear(); }
    // Replaces everything; runs must be sorted and must not overlap.
    void assign(std::vector<ColourRun> runs);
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
    template<typename Change>
    void modify(int start, int length, Change change);
    const ColourRun *runAt(int pos) const;

    std::vector<ColourRun> runs_; // sorted, disjoint, never black and regular
};
