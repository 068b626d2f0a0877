#pragma once
// Shows in the status bar a declaration in the page's head that disagrees
// with the code page the file is written in, with the offer to correct it or
// to open the file again in the declared one. (While the declaration decides
// the code page, the document's format follows it and they agree.)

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
