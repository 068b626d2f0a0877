#pragma once
// What colours only the part of a text that is in sight: the editing
// surface asks it for the colours of what comes into sight, and before each
// paint for the stretches whose colours changed since.

#include "core/colouring/colourmodel.h"

#include <utility>
#include <vector>

class SightColouring
{
public:
    // The runs of the text document positions [from, to): sorted, disjoint,
    // inside it.
    virtual std::vector<ColourRun> runs(int from, int to) = 0;
    // The stretches whose colours changed since last asked, in text
    // document positions of the text as it is now; sorted, disjoint.
    virtual std::vector<std::pair<int, int>> takeChanges() = 0;

protected:
    ~SightColouring() = default;
};
