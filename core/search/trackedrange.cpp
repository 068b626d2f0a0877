#include "core/search/trackedrange.h"

#include "core/document/document.h"

TrackedRange::TrackedRange(const Document *document, QObject *parent)
    : QObject(parent)
    // Text put in at the start stays inside; at the end the end moves on.
    , start_(*document, KeptPosition::AtInsertion::Stays)
    , end_(*document, KeptPosition::AtInsertion::MovesOn)
{
    connect(document, &Document::textAboutToBeReplaced, this, [this] {
        if (!set_)
            return;
        clear();
        emit dropped();
    });
}

void TrackedRange::set(TextRange range)
{
    start_.set(qint32(range.begin));
    end_.set(qint32(range.end));
    set_ = true;
}

void TrackedRange::clear()
{
    set_ = false;
}

TextRange TrackedRange::range() const
{
    return {start_.position(), end_.position()};
}
