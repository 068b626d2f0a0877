#include "core/checking/documentwords.h"

#include "core/checking/textwords.h"
#include "core/document/document.h"

#include <algorithm>

namespace {

// Characters between checkpoints, and how far past that one looks for a
// space to put the checkpoint at, so that no word is cut there. A word is
// taken whole when it ends within the same reach of a stretch.
constexpr int checkpointSpacing = 4096;
constexpr int reach = 256;

} // namespace

DocumentWords::DocumentWords(const Document *document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    connect(document, &Document::edited, this, [this](const TextEdit &edit) { dropAfter(edit.documentPos); });
    connect(document, &Document::replaced, this, [this] { dropAfter(0); });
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
    const QString text = document_->rawTextBetween(last.position, last.position + checkpointSpacing + reach);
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
    from = std::clamp(from, 0, document_->rawLength());
    to = std::clamp(to, from, document_->rawLength());
    while (checkpoints_.back().position + checkpointSpacing <= from)
        addCheckpoint();
    const Checkpoint start = *std::prev(std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), from, [](int p, const Checkpoint &c) { return p < c.position; }));
    const QString text = document_->rawTextBetween(start.position, to + reach);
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
