#pragma once
// A document's text() in one piece, for searches that read it whole; built
// from the document's copy of its raw text again only after the document
// changed. A lone surrogate reads as U+FFFD, so the text is valid UTF-16
// for the regular expressions.

#include <QObject>
#include <QString>

class Document;

class SearchSubject : public QObject
{
    Q_OBJECT
public:
    explicit SearchSubject(const Document *document, QObject *parent = nullptr);

    // Valid until the document changes.
    QStringView text();

    // The text with each lone surrogate read as U+FFFD, as text() has it.
    static QString searchable(QString text);

private:
    const Document *document_;
    QString text_;
    bool current_ = false;
};
