#include "core/checking/documentwords.h"

#include "core/checking/textwords.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Characters between checkpoints, and how far past that one looks for a
// space to put the checkpoint at, so that no word is cut there. A word is
// taken whole when it ends within the same reach of a stretch.
constexpr int checkpointSpacing = 4096;
constexpr int reach = 256;

} // namespace

DocumentWords::DocumentWords(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int, int) { dropAfter(position); });
}

int DocumentWords::documentEnd() const
{
    return document_->characterCount() - 1;
}

// From the blocks' texts: a cursor put into a block would lay the block out.
QString DocumentWords::textBetween(int from, int to) const
{
    from = std::clamp(from, 0, documentEnd());
    to = std::clamp(to, from, documentEnd());
    const QTextBlock first = document_->findBlock(from);
    QString text;
    for (QTextBlock block = first; block.isValid() && block.position() < to; block = block.next()) {
        text += block.text();
        text += QChar::ParagraphSeparator;
    }
    return text.mid(from - first.position(), to - from);
}

void DocumentWords::dropAfter(int position)
{
    const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), position,
                                        [](int p, const Checkpoint &c) { return p < c.position; });
    checkpoints_.erase(after, checkpoints_.end());
}

void DocumentWords::addCheckpoint()
{
    const Checkpoint &last = checkpoints_.back();
    const QString text = textBetween(last.position, last.position + checkpointSpacing + reach);
    qsizetype at = std::min<qsizetype>(checkpointSpacing, text.size());
    for (qsizetype k = at; k < text.size(); ++k) {
        if (text.at(k - 1).isSpace()) {
            at = k;
            break;
        }
    }
    checkpoints_.push_back({last.position + int(at), MarkupScanner::scan(QStringView(text).left(at), last.state)});
}

std::vector<DocumentWords::Word> DocumentWords::wordsIn(int from, int to)
{
    from = std::clamp(from, 0, documentEnd());
    to = std::clamp(to, from, documentEnd());
    while (checkpoints_.back().position + checkpointSpacing <= from)
        addCheckpoint();
    const Checkpoint start = *std::prev(std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), from, [](int p, const Checkpoint &c) { return p < c.position; }));
    const QString text = textBetween(start.position, to + reach);
    std::vector<Word> words;
    for (const TextWord &word : TextWords::find(text, start.state)) {
        const int position = start.position + int(word.start);
        if (position >= to)
            break;
        if (position + word.length > from)
            words.push_back({position, text.mid(word.start, word.length)});
    }
    return words;
}
