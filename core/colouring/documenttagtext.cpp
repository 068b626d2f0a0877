/*
 * Serves searches and short looks into a document while holding one line of it at a time. Both go
 * through seek, which makes the wanted line current and leaves its text and start position for the
 * caller to index. The size is taken once at construction, so an object serves one state of the
 * text.
 */
#include "core/colouring/documenttagtext.h"

#include "core/document/document.h"

namespace {

// Lines a forward seek walks before it looks the position up instead.
constexpr int walkedLines = 8;

} // namespace

DocumentTagText::DocumentTagText(const Document &document)
    : document_(document)
    , size_(document.textLength())
{
}

void DocumentTagText::load(qint32 textStart)
{
    lineStart_ = textStart;
    text_ = line_->text();
    text_ += line_->lineBreak();
}

bool DocumentTagText::seek(qint32 textPos)
{
    if (textPos < 0 || textPos >= size_)
        return false;
    if (line_ && textPos >= lineStart_) {
        for (int walked = 0; walked < walkedLines; ++walked) {
            if (textPos < lineStart_ + text_.size())
                return true;
            const qint32 next = lineStart_ + qint32(text_.size());
            line_->next();
            load(next);
        }
        if (textPos < lineStart_ + text_.size())
            return true;
    }
    line_.emplace(document_, document_.toDocumentPosition(textPos));
    load(document_.toTextPosition(line_->start()));
    return true;
}

qint32 DocumentTagText::indexOf(char16_t c, qint32 from)
{
    // Each miss moves on to the start of the next line; at the end of the text seek fails and ends
    // the loop.
    for (qint32 at = std::max(from, 0); seek(at); at = lineStart_ + qint32(text_.size())) {
        const qsizetype found = text_.indexOf(QChar(c), at - lineStart_);
        if (found >= 0)
            return lineStart_ + qint32(found);
    }
    return -1;
}

QStringView DocumentTagText::peek(qint32 pos, qint32)
{
    if (!seek(pos))
        return {};
    // The view runs to the end of the line whatever length was asked for, and points into text_,
    // so it holds only until another line is loaded.
    return QStringView(text_).sliced(pos - lineStart_);
}
