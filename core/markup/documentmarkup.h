#pragma once
// The markup model of a document's text, kept in step with its edits. A
// whole new text is read in a worker thread while it goes into the document;
// the model waits for that reading when it is first asked for or has to
// follow an edit, so opening a page costs the main thread about nothing
// until something needs its markup.

#include "core/markup/markupmodel.h"

#include <QFuture>
#include <QObject>
#include <QString>

class Document;
struct TextEdit;

class DocumentMarkup : public QObject
{
    Q_OBJECT
public:
    explicit DocumentMarkup(Document &document, QObject *parent = nullptr);

    // The model of the text as it is now.
    const MarkupModel &model() const;
    // The text the model was read from, for its queries that need characters.
    TextParts text() const;

signals:
    // After an edit the model has followed.
    void changed(const MarkupModel::Change &change);
    // After a whole new text came in; the model reads it when next asked.
    void reset();

private:
    void arriving();
    void arrived();
    void follow(const TextEdit &edit);
    // Whether the worker's reading is of the text that is in; then the
    // model is taken from it, waiting for it when it is not done.
    bool readingFits() const { return reading_.isValid() && !inArrival_; }
    void takeReading() const;

    Document &document_;
    mutable MarkupModel model_;
    mutable bool unread_ = true;
    // The worker's reading of the text going in or just in; none when it
    // read another text than the one that went in.
    mutable QFuture<MarkupModel> reading_;
    // What the worker reads, while the text goes in: once it is in, it is
    // held against the text that went in.
    QString arriving_;
    bool inArrival_ = false;
};
