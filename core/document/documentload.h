#pragma once
// Puts the decoded text of a file into a document in steps, a part at a
// time, telling how far it got, so that the window stays responsive and the
// load can be cancelled with the document left as it was. When the memory
// runs out the load is cancelled so.

#include "core/document/documentcodec.h"

#include <QObject>

class Document;

class DocumentLoad : public QObject
{
    Q_OBJECT
public:
    // Takes the text over; the document gets it and its format.
    DocumentLoad(Document &document, DecodedDocument decoded, QObject *parent = nullptr);

    void start();
    // Before finished: the document gets back the text and format it had.
    void cancel();
    // Whether the load was cancelled because the memory ran out.
    bool ranOutOfMemory() const { return outOfMemory_; }

signals:
    void progressChanged(int percent);
    // loaded is false after cancel.
    void finished(bool loaded);

private:
    void step();
    void finish(bool loaded);

    Document &document_;
    DecodedDocument decoded_;
    QString previousText_;
    DocumentFormat previousFormat_;
    bool previousModified_ = false;
    qsizetype total_ = 0;
    qsizetype done_ = 0;
    bool cancelled_ = false;
    bool outOfMemory_ = false;
    bool over_ = false;
};
