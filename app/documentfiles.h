#pragma once
// The document's file commands (new, open, save, save as) and the question
// about unsaved changes: bytes from and to the file, through the codec, the
// file kept what it was on each save, and watched for other programs.

#include "core/document/documentcodec.h"
#include "core/document/filefailure.h"
#include "core/document/startupdocument.h"

#include <QMessageBox>
#include <QObject>

#include <optional>

class CommonDialog;
class DiskWatch;
class Document;
class EditorHost;
class FileSaver;
class QMenu;
struct RecoveryRecord;

class DocumentFiles : public QObject
{
    Q_OBJECT
public:
    // The dialog is the one the commands show for a file name.
    DocumentFiles(EditorHost &host, CommonDialog *dialog, QObject *parent);

    // Adds the switch for backups to the file menu.
    void attachTo(QMenu *fileMenu);

    // New: asks about the document, then starts the startup document, or
    // the one given.
    void newDocument(const StartDocument &start = StartupDocument::start());
    void open();
    // Save and save as return whether the document was written.
    bool save();
    bool saveAs();
    // Opens a file as the open command does once its dialog is confirmed; in
    // the code page given, or in the one its bytes or its head tell.
    bool openFile(const QString &path, std::optional<TextEncoding> encoding = std::nullopt);
    // Before a changed document is dropped: asks whether to save it. False
    // means keep it.
    bool mayDropDocument();
    // Puts a recovered text in place of the document, unsaved.
    void restore(const RecoveryRecord &record);

    // Whether each save keeps the previous version as a backup (a setting).
    static bool keepsBackups();

signals:
    // The user chose to drop the document's unsaved changes.
    void changesDiscarded();
    // A file is being put into the document; an empty path once it is in or not.
    void loading(const QString &path);
    // A file was opened, in the code page that the reason told.
    void codePageTold(CodePageBasis basis);

private:
    Document *document() const;
    QWidget *window() const;
    QMessageBox::StandardButton askToSave();
    // The file's text, or none with the reason shown.
    std::optional<DecodedDocument> readFile(const QString &fullPath, std::optional<TextEncoding> encoding);
    bool chooseSavePath();
    bool writeTo(const QString &path);
    void reload();
    void startNewDocument(const StartDocument &start);
    void showFailure(FileFailure::Action action, const QString &path, const QString &reason);

    EditorHost &host_;
    CommonDialog *dialog_;
    DiskWatch *diskWatch_;
};
