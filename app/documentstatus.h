#pragma once
// What the status bar tells about one window's document: the caret's line
// and column, the length of the selection, the code page, the kind of line
// break, and whether typing inserts or overwrites.

#include "core/document/documentcodec.h"

#include <QObject>

#include <optional>

class Document;
class OverwriteMode;
class QLabel;
class QStatusBar;
class RichTextBox;

class DocumentStatus : public QObject
{
    Q_OBJECT
public:
    DocumentStatus(RichTextBox *box, QStatusBar *bar, QObject *parent);

    // A file was read in the code page the format shows, for that reason:
    // told until the format changes.
    void showCodePageBasis(CodePageBasis basis);

private:
    void showCaret();
    void showFormat();
    void showMode(bool overwrite);

    RichTextBox *box_;
    Document *document_;
    QLabel *caret_;
    QLabel *selection_;
    QLabel *codePage_;
    QLabel *lineBreak_;
    QLabel *mode_;
    // The format whose code page the basis told.
    std::optional<DocumentFormat> toldFormat_;
};
