#pragma once
// Follows the code page the page declares in its head. While the declaration
// decides it (an ASCII file, a new document), the document is written in the
// declared code page; otherwise a declaration that disagrees with the file's
// code page is shown in the status bar, with the offer to correct it or to
// open the file again in the declared one.

#include "core/document/documentcodec.h"

#include <QTimer>
#include <QWidget>

class Document;
class QLabel;
class QToolButton;

class DeclarationStatus : public QWidget
{
    Q_OBJECT
public:
    DeclarationStatus(Document &document, QWidget *parent);

signals:
    void correctionRequested();
    void reopenRequested(TextEncoding encoding);

private:
    void refresh();

    Document &document_;
    QLabel *warning_;
    QToolButton *correct_;
    QToolButton *reopen_;
    TextEncoding declared_ = TextEncoding::Windows1251;
    QTimer pause_;
};
