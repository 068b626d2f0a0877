/*
 * Translates between line numbers counted from 1, the document's own counted from 0, and text()
 * positions, which are converted to and from the document's positions on the way.
 */
#include "core/search/lineposition.h"

#include "core/document/document.h"

#include <algorithm>

namespace {

// The document's line number of a line number from 1, held within the lines.
int lineIndex(const Document &document, int line)
{
    // With 10 lines, 0 gives index 0 and 15 gives index 9; the clamp needs at least one line.
    return std::clamp(line, 1, LinePosition::lineCount(document)) - 1;
}

} // namespace

int LinePosition::lineCount(const Document &document)
{
    return document.lineCount();
}

int LinePosition::lineOf(const Document &document, qint32 textPos)
{
    return document.lineAt(document.toDocumentPosition(textPos)) + 1;
}

qint32 LinePosition::lineStart(const Document &document, int line)
{
    return document.toTextPosition(document.lineStart(lineIndex(document, line)));
}

qint32 LinePosition::lineLength(const Document &document, int line)
{
    return document.lineLength(lineIndex(document, line));
}
