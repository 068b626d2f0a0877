#pragma once
// The quick fixes of a markup finding: small edits that mend what it points
// at, each with its Russian title. Closing an element that lacks its end
// tag, alt="" for a picture, a bare "&" written as "&amp;", quotes round
// attribute values, removing an end tag that closes nothing.

#include "core/checking/markupfinding.h"
#include "core/document/textreplacement.h"
#include "core/markup/markupmodel.h"

#include <vector>

namespace QuickFixes {

struct Fix {
    QString title;
    std::vector<TextReplacement> edits; // in order and apart
};

// The fixes of a finding at position of a text read by model; none when the
// text there is no longer what the finding was about. Their edits are in the
// model's positions.
std::vector<Fix> of(const MarkupModel &model, const TextParts &text, const MarkupFinding &finding, int position);

} // namespace QuickFixes
