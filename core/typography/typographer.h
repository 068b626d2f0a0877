#pragma once
// Russian typography for the text of a page: straight quotes become
// «ёлочки», with „лапки“ inside them; a hyphen between spaces becomes a dash
// bound to the word before it; one- and two-letter words and "№" are bound to
// the word after them; three dots become an ellipsis. Only the page's text
// runs are read and changed, never the markup between them. A no-break space
// is written as &nbsp;, every other character it writes is in Windows-1251,
// and a corrected text has nothing more to correct.

#include "core/document/textreplacement.h"

#include <vector>

namespace Typographer {

// A stretch of the page's text, [from, to) of its positions.
struct TextRun {
    qsizetype from;
    qsizetype to;
};

// The corrections of the runs, which are in order and apart, in the order of
// their positions and apart.
std::vector<TextReplacement> corrections(QStringView text, const std::vector<TextRun> &runs);

} // namespace Typographer
