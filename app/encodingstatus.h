#pragma once
// The status bar's note of the code page the document's file is written in,
// and, when the page declares another one, a warning with the offer to
// correct the declaration or to open the file again in the declared one.

#include "core/document/documentcodec.h"

#include <QTimer>
#include <QWidget>

class Document;
class QLabel;
class QPushButton;

class EncodingStatus : public QWidget
{
    Q_OBJECT
public:
    EncodingStatus(Document &document, QWidget *parent);

signals:
    void correctionRequested();
    void reopenRequested(TextEncoding encoding);

private:
    void refresh();

    Document &document_;
    QLabel *encoding_;
    QLabel *warning_;
    QPushButton *correct_;
    QPushButton *reopen_;
    TextEncoding declared_ = TextEncoding::Windows1251;
    // Typing is looked at once it pauses.
    QTimer pause_;
};
