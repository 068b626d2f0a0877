#pragma once
// Puts the bytes of a file into a document in steps: decodes them away from
// the user-interface thread, then builds the text a part at a time, telling
// how far it got, so that the window stays responsive and the load can be
// cancelled with the document left as it was.

#include "core/document/documentcodec.h"

#include <QByteArray>
#include <QObject>

class Document;
class QThread;

class DocumentLoad : public QObject
{
    Q_OBJECT
public:
    // Takes the bytes over; the document gets their text and format.
    DocumentLoad(Document &document, QByteArray bytes, QObject *parent = nullptr);
    ~DocumentLoad() override;

    void start();
    // Before finished: the document gets back the text and format it had.
    void cancel();

signals:
    void progressChanged(int percent);
    // loaded is false after cancel.
    void finished(bool loaded);

private:
    void build();
    void step();
    void finish(bool loaded);

    Document &document_;
    QByteArray bytes_;
    DecodedDocument decoded_;
    QThread *decoder_ = nullptr;
    QString previousText_;
    DocumentFormat previousFormat_;
    bool previousModified_ = false;
    qsizetype total_ = 0;
    qsizetype done_ = 0;
    bool cancelled_ = false;
    bool over_ = false;
};
