#include "core/search/lineposition.h"

#include "core/document/document.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

QTextBlock blockOfLine(const Document &document, int line)
{
    return document.textDocument()->findBlockByNumber(std::clamp(line, 1, LinePosition::lineCount(document)) - 1);
}

} // namespace

int LinePosition::lineCount(const Document &document)
{
    return document.textDocument()->blockCount();
}

int LinePosition::lineOf(const Document &document, qint32 textPos)
{
    return document.textDocument()->findBlock(document.toDocumentPosition(textPos)).blockNumber() + 1;
}

qint32 LinePosition::lineStart(const Document &document, int line)
{
    return document.toTextPosition(blockOfLine(document, line).position());
}

qint32 LinePosition::lineLength(const Document &document, int line)
{
    return blockOfLine(document, line).length() - 1;
}
