#pragma once
// Finds a text in a document without regard to case, in the document's
// text() positions, reading the document's copy of its raw text in place.

#include <QString>

#include <optional>

class Document;

class TextSearch
{
public:
    explicit TextSearch(const Document *document);

    // The start of the first match that starts at or after from. An empty
    // text matches at from while a character follows.
    std::optional<qint32> find(const QString &text, qint32 from);

private:
    const Document *document_;
};
