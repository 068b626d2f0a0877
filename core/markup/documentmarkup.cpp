#include "core/markup/documentmarkup.h"

#include "core/document/document.h"

#include <QtConcurrent>

DocumentMarkup::DocumentMarkup(Document &document, QObject *parent) : QObject(parent), document_(document)
{
    connect(&document_, &Document::textAboutToBeReplaced, this, &DocumentMarkup::arriving);
    connect(&document_, &Document::replaced, this, &DocumentMarkup::arrived);
    connect(&document_, &Document::edited, this, &DocumentMarkup::follow);
}

void DocumentMarkup::arriving()
{
    unread_ = true;
    inArrival_ = true;
    arriving_ = document_.arrivingRawText();
    // A reading of an earlier text still under way is left to finish unseen.
    reading_ = QtConcurrent::run([text = arriving_]() mutable {
        const QString own = std::exchange(text, QString());
        MarkupModel model;
        model.read(TextParts(own));
        return model;
    });
}

void DocumentMarkup::arrived()
{
    unread_ = true;
    inArrival_ = false;
    // An abandoned text is in only in part.
    const auto [before, after] = document_.rawParts();
    const bool same = before.size() + after.size() == arriving_.size()
                      && QStringView(arriving_).first(before.size()) == before
                      && QStringView(arriving_).sliced(before.size()) == after;
    if (!same)
        reading_ = {};
    arriving_.clear();
    emit reset();
}

const MarkupModel &DocumentMarkup::model() const
{
    if (!unread_)
        return model_;
    // While a text goes in, the part that is in is read here.
    if (readingFits())
        takeReading();
    else
        model_.read(text());
    unread_ = false;
    return model_;
}

void DocumentMarkup::takeReading() const
{
    model_ = reading_.takeResult();
    reading_ = {};
    unread_ = false;
}

TextParts DocumentMarkup::text() const
{
    return TextParts(document_.rawParts());
}

void DocumentMarkup::follow(const TextEdit &edit)
{
    if (unread_) {
        // A reading of the text before the edit is followed through it;
        // otherwise the text with the edit is read when asked for.
        if (!readingFits())
            return;
        takeReading();
    }
    emit changed(model_.followEdit(text(), edit.documentPos, edit.documentRemoved, edit.documentAdded));
}
