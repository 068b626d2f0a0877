#pragma once
// The characters of a text document kept in step with its edits, so that a
// search reads them in place instead of fetching the whole text each time.
// Positions are the document's own: a block break is one U+2029.

#include "core/search/gapbuffer.h"

#include <QObject>

class Document;
class QTextDocument;

class DocumentMirror : public QObject
{
    Q_OBJECT
public:
    explicit DocumentMirror(QTextDocument *document, QObject *parent = nullptr);
    // Also takes over the text a Document replaces its text with, so that
    // the first read after it copies nothing.
    explicit DocumentMirror(const Document *document, QObject *parent = nullptr);

    // The document's raw text as two consecutive parts; valid until the
    // document changes.
    std::pair<QStringView, QStringView> parts();

private:
    void onContentsChange(int pos, int removed, int added);
    // Out of step: the copy is taken again on the next read.
    void dropCopy();

    QTextDocument *document_;
    GapBuffer units_; // the raw text
    bool inStep_ = false;
};
