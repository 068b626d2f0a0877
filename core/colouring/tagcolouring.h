#pragma once
// The tag colouring rule kept up to date with the edits of a text: an edit
// resumes the rule's scan from the last tag before it and stops where the
// scan is back on its old course, so it costs about the tags near the edit.
//
// Where the scan stands between tags (its search start) is its whole state.
// After a tag with no other "<" inside it the next tag found is the first
// after it whatever the state, so past the edit only tags with a "<" inside
// can find other tags than before; the state of the tags after the last of
// those is worked out only when an edit needs it.

#include "core/colouring/colourmodel.h"
#include "core/colouring/gaplist.h"

#include <optional>
#include <vector>

class TagText;

class TagColouring
{
public:
    // New colour runs for the text positions [from, to); everything else in
    // that range is black and regular.
    struct Change {
        qint32 from = 0;
        qint32 to = 0;
        std::vector<ColourRun> runs;
    };

    // The rule's colouring of the whole text; std::nullopt when the text has
    // no ">", which leaves its colours as they are.
    std::optional<Change> colourAll(TagText &text);
    // The colouring after an edit of the text at pos (removed characters
    // gone, added ones in place). Colours everything on the first call.
    std::optional<Change> followEdit(TagText &text, qint32 pos, qint32 removed, qint32 added);
    bool isBuilt() const { return built_; }
    // Whether the text held a ">" at the last colouring, so that the rule applies.
    bool applies() const { return applies_; }
    void reset();
    // Every run of the current colouring, in text positions.
    std::vector<ColourRun> runs() const;

    // One tag as the scan finds it, once however often it is found again.
    struct Step {
        qint32 open;
        qint32 close;
        qint32 next; // the search start after the tag
        quint32 colour;
        bool simple; // no other "<" inside: the next tag found does not depend on the state
        bool sameTag(const Step &other) const { return open == other.open && close == other.close; }
    };

private:
    struct ShiftStep {
        void operator()(Step &step, int delta) const
        {
            step.open += delta;
            step.close += delta;
            step.next += delta;
        }
    };
    struct ShiftPosition {
        void operator()(qint32 &pos, int delta) const { pos += delta; }
    };
    class Scanner;

    // The search start after a tag found from the search start s.
    static qint32 nextSearchStart(qint32 s, qint32 open, qint32 close);
    // Brings the search starts of the steps before index up to date.
    void updateStatesBefore(std::size_t index);
    // Whether a step at or after index has another "<" inside.
    bool anyInnerOpenFrom(std::size_t index) const;
    // Puts fresh steps in place of [first, last) and moves the later ones by delta.
    void replaceSteps(std::size_t first, std::size_t last, const std::vector<Step> &fresh, qint32 delta);
    // The runs of the steps [first, last); the last ends before bound.
    std::vector<ColourRun> runsOf(std::size_t first, std::size_t last, qint32 bound) const;
    std::optional<Change> finish(TagText &text, Change change);

    GapList<Step, ShiftStep> steps_;
    GapList<qint32, ShiftPosition> innerOpenSteps_; // the opens of the steps that are not simple
    std::size_t statesValid_ = 0; // the steps before it have their search start up to date
    bool built_ = false;
    bool applies_ = false; // the text held a ">" at the last colouring
};
