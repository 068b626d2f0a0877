/*
 * Two text cursors mark the ends of a range and move with the document's edits, while set() and
 * range() translate between text() positions and those the cursors use.
 */
#include "core/search/trackedrange.h"

#include "core/document/document.h"

TrackedRange::TrackedRange(const Document *document, QObject *parent)
    : QObject(parent)
    , document_(document)
    , start_(document->textDocument())
    , end_(document->textDocument())
{
    // Text put in at the start stays inside; at the end the cursor moves on.
    start_.setKeepPositionOnInsert(true);
    connect(document, &Document::textAboutToBeReplaced, this, [this] {
        if (!set_)
            return;
        // The flag falls before the signal, so a slot that asks isSet() already gets false.
        clear();
        emit dropped();
    });
}

void TrackedRange::set(TextRange range)
{
    start_.setPosition(document_->toDocumentPosition(qint32(range.begin)));
    end_.setPosition(document_->toDocumentPosition(qint32(range.end)));
    set_ = true;
}

void TrackedRange::clear()
{
    set_ = false;
}

TextRange TrackedRange::range() const
{
    return {document_->toTextPosition(start_.position()), document_->toTextPosition(end_.position())};
}
