#pragma once
// The words of a page's text that spelling looks at: runs of letters, with
// hyphens and apostrophes inside, outside the markup; not those with digits
// or those that are part of an address or a file name.

#include "core/checking/markupscanner.h"

#include <vector>

struct TextWord {
    qsizetype start;
    qsizetype length;
    bool operator==(const TextWord &) const = default;
};

namespace TextWords {

// The words of text that starts in the given state of the markup.
std::vector<TextWord> find(QStringView text, MarkupScanner::State start = {});

} // namespace TextWords
