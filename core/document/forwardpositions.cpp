/*
 * Turns ascending text positions into document positions with one forward walk over the lines.
 */
#include "core/document/forwardpositions.h"

#include "core/document/document.h"

#include <algorithm>

ForwardPositions::ForwardPositions(const Document &document, qint32 firstTextPos)
    : length_(document.textLength())
    , line_(document, document.toDocumentPosition(std::clamp(firstTextPos, 0, length_)))
    , lineTextStart_(document.toTextPosition(line_.start()))
{
}

int ForwardPositions::operator()(qint32 textPos)
{
    textPos = std::clamp(textPos, 0, length_);
    while (!line_.isLast()) {
        const qint32 nextTextStart = lineTextStart_ + line_.length() + qint32(line_.lineBreak().size());
        if (nextTextStart > textPos)
            break;
        lineTextStart_ = nextTextStart;
        line_.next();
    }
    // A position inside a line break gives the line's end: for "abc" at 0 with a two-unit break, 4
    // becomes start plus 3.
    return line_.start() + std::min(textPos - lineTextStart_, line_.length());
}
