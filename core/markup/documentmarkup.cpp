/*
 * Ties a lazily read model to its document's signals, following edits in place once it has been
 * read.
 */
#include "core/markup/documentmarkup.h"

#include "core/document/document.h"

DocumentMarkup::DocumentMarkup(Document &document, QObject *parent) : QObject(parent), document_(document)
{
    connect(&document_, &Document::textAboutToBeReplaced, this, [this] { unread_ = true; });
    // Marked unread again, since a model() call between the two signals reads the text and clears
    // the mark.
    connect(&document_, &Document::replaced, this, [this] {
        unread_ = true;
        emit reset();
    });
    connect(&document_, &Document::edited, this, &DocumentMarkup::follow);
}

const MarkupModel &DocumentMarkup::model() const
{
    if (unread_) {
        model_.read(text());
        unread_ = false;
    }
    return model_;
}

TextParts DocumentMarkup::text() const
{
    return TextParts(document_.rawParts());
}

void DocumentMarkup::follow(const TextEdit &edit)
{
    // The next model() call reads the whole current text, this edit included.
    if (unread_)
        return;
    emit changed(model_.followEdit(text(), edit.documentPos, edit.documentRemoved, edit.documentAdded));
}
