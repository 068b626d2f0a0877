#include "core/document/forwardpositions.h"

#include "core/document/document.h"

#include <QTextDocument>

#include <algorithm>

ForwardPositions::ForwardPositions(const Document &document, qint32 firstTextPos)
    : document_(document)
    , length_(document.textLength())
    , block_(document.textDocument()->findBlock(document.toDocumentPosition(std::clamp(firstTextPos, 0, length_))))
    , blockStart_(block_.position())
    , blockTextStart_(document.toTextPosition(blockStart_))
{
}

int ForwardPositions::operator()(qint32 textPos)
{
    textPos = std::clamp(textPos, 0, length_);
    for (QTextBlock next = block_.next(); next.isValid(); next = block_.next()) {
        const int nextTextStart = blockTextStart_ + block_.length() - 1
                                  + int(document_.breakTextAt(blockStart_ + block_.length() - 1).size());
        if (nextTextStart > textPos)
            break;
        blockStart_ += block_.length();
        blockTextStart_ = nextTextStart;
        block_ = next;
    }
    return blockStart_ + std::min(textPos - blockTextStart_, block_.length() - 1);
}
