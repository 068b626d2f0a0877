#pragma once
// The document's file commands (new, open, save, save as) and the question
// about unsaved changes: bytes from and to the file, through the codec.

#include "core/document/filefailure.h"

#include <QMessageBox>
#include <QObject>

class CommonDialog;
class Document;
class EditorHost;

class DocumentFiles : public QObject
{
    Q_OBJECT
public:
    // The dialog is the one the commands show for a file name.
    DocumentFiles(EditorHost &host, CommonDialog *dialog, QObject *parent);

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

private:
    Document *document() const;
    QWidget *window() const;
    QMessageBox::StandardButton askToSave();
    bool chooseSavePath();
    bool writeTo(const QString &path);
    void startNewDocument();
    void showFailure(FileFailure::Action action, const QString &path, const QString &reason);

    EditorHost &host_;
    CommonDialog *dialog_;
};
