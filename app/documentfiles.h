#pragma once
// The document's file commands (new, open, save, save as) and the question
// about unsaved changes.

#include "app/documentcodec.h"
#include "app/filefailure.h"

#include <QMessageBox>
#include <QObject>

class Form1;
class RichTextBox;

class DocumentFiles : public QObject
{
    Q_OBJECT
public:
    explicit DocumentFiles(Form1 &form);

    void newDocument();
    void open();
    // Save and save as return whether the document was written.
    bool save();
    bool saveAs();
    // Opens a file as the open command does once its dialog is confirmed.
    bool openFile(const QString &path);
    // Before a changed document is dropped: asks whether to save it. False
    // means keep it.
    bool mayDropDocument();

    // How the document is written: as it was found, or as new.
    DocumentFormat format() const;

private:
    RichTextBox *box() const;
    QMessageBox::StandardButton askToSave();
    bool chooseSavePath();
    bool writeTo(const QString &path);
    void startNewDocument();
    void showFailure(FileFailure::Action action, const QString &path, const QString &reason);

    Form1 &form_;
    DocumentFormat format_;
};
