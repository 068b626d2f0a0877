#include "core/document/textsnapshot.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A larger edit in the copied part is copied again rather than followed.
constexpr int largestFollowedEdit = 1 << 12;

} // namespace

TextSnapshot::TextSnapshot(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &TextSnapshot::step);
    connect(document, &QTextDocument::contentsChange, this, &TextSnapshot::onContentsChange);
}

void TextSnapshot::start()
{
    if (running_)
        return;
    running_ = true;
    copy_.clear();
    copied_ = 0;
    // Room for it all at once: the copy moves no characters as it grows.
    copy_.reserve(document_->characterCount() + (document_->characterCount() >> 4));
    next_.start();
}

void TextSnapshot::step()
{
    if (!copyStep(stepMs)) {
        next_.start();
        return;
    }
    if (!isWhole()) {
        // Out of step after all: once more from the start.
        copy_.clear();
        copied_ = 0;
        next_.start();
        return;
    }
    running_ = false;
    emit finished(std::exchange(copy_, QString()));
}

void TextSnapshot::finishNow()
{
    if (!running_)
        start();
    next_.stop();
    copyStep(-1);
    running_ = false;
    emit finished(isWhole() ? std::exchange(copy_, QString()) : document_->toRawText());
    copy_.clear();
}

bool TextSnapshot::isWhole() const
{
    return copy_.size() == document_->characterCount() - 1;
}

bool TextSnapshot::copyStep(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    QTextBlock block = document_->findBlock(copied_);
    for (int lines = 1; block.isValid(); block = block.next(), ++lines) {
        const int offset = copied_ - block.position();
        copy_ += QStringView(block.text()).sliced(offset);
        if (!block.next().isValid())
            return true; // the raw text has no break after its last line
        copy_ += QChar::ParagraphSeparator;
        copied_ = block.position() + block.length();
        if (budgetMs >= 0 && lines % 64 == 0 && clock.elapsed() >= budgetMs)
            return false;
    }
    return true;
}

void TextSnapshot::onContentsChange(int pos, int removed, int added)
{
    if (!running_ || pos >= copied_)
        return; // what follows the copied part is copied as it is
    if (pos + removed > copied_ || added > largestFollowedEdit || removed > largestFollowedEdit) {
        copy_.truncate(pos);
        copied_ = pos;
        return;
    }
    QTextCursor cursor(document_);
    cursor.setPosition(pos);
    cursor.setPosition(pos + added, QTextCursor::KeepAnchor);
    copy_.replace(pos, removed, cursor.selectedText());
    copied_ += added - removed;
}
