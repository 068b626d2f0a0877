#pragma once
// The markup model of a document's text, kept in step with its edits. The
// whole text is read when it is first asked for after a new text came in,
// so opening a page costs nothing until something needs its markup.

#include "core/markup/markupmodel.h"

#include <QObject>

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
    void follow(const TextEdit &edit);

    Document &document_;
    mutable MarkupModel model_;
    mutable bool unread_ = true;
};
