/*
 * Walks the blocks with one search in the constructor, whose position is clamped into the
 * document; after that each step follows block links.
 */
#include "core/document/linewalk.h"

#include "core/document/document.h"

#include <QTextDocument>

#include <algorithm>

LineWalk::LineWalk(const Document &document, int documentPos)
    : document_(document)
    , block_(document.text_->findBlock(std::clamp(documentPos, 0, document.text_->characterCount() - 1)))
    , next_(block_.next())
    , start_(block_.position())
{
}

void LineWalk::next()
{
    // Must come before block_ changes: the length added is that of the block being left.
    start_ += block_.length();
    block_ = next_;
    next_ = block_.next();
}

QStringView LineWalk::lineBreak() const
{
    if (isLast())
        return {};
    return document_.breakTextAt(start_ + length());
}
