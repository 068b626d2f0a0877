#include "core/colouring/documenttagtext.h"

#include "core/document/document.h"

#include <QTextDocument>

namespace {

// Lines a forward seek walks before it looks the position up instead.
constexpr int walkedLines = 8;

} // namespace

DocumentTagText::DocumentTagText(const Document &document)
    : document_(document)
    , size_(document.textLength())
{
}

void DocumentTagText::load(const QTextBlock &block, qint32 textStart)
{
    block_ = block;
    lineStart_ = textStart;
    line_ = block.text();
    if (block.next().isValid())
        line_ += document_.breakTextAt(block.position() + block.length() - 1);
}

bool DocumentTagText::seek(qint32 textPos)
{
    if (textPos < 0 || textPos >= size_)
        return false;
    if (block_.isValid() && textPos >= lineStart_) {
        for (int walked = 0; walked < walkedLines; ++walked) {
            if (textPos < lineStart_ + line_.size())
                return true;
            load(block_.next(), lineStart_ + qint32(line_.size()));
        }
        if (textPos < lineStart_ + line_.size())
            return true;
    }
    const QTextBlock block = document_.textDocument()->findBlock(document_.toDocumentPosition(textPos));
    load(block, document_.toTextPosition(block.position()));
    return true;
}

qint32 DocumentTagText::indexOf(char16_t c, qint32 from)
{
    for (qint32 at = std::max(from, 0); seek(at); at = lineStart_ + qint32(line_.size())) {
        const qsizetype found = line_.indexOf(QChar(c), at - lineStart_);
        if (found >= 0)
            return lineStart_ + qint32(found);
    }
    return -1;
}

QStringView DocumentTagText::peek(qint32 pos, qint32)
{
    if (!seek(pos))
        return {};
    return QStringView(line_).sliced(pos - lineStart_);
}
