/*
 * Carries a document between memory and its file. Opening goes from the checks in readFile through
 * decoding to DocumentLoading, and saving goes from DiskWatch's question through encoding to
 * RunBackups. The document itself holds the state these steps share: its path, its format, its
 * modified flag and the identity of the file on disk. These are updated after the bytes are safely
 * in or out, because the next save compares the disk with that identity. A step that was refused,
 * failed or cancelled returns false or none, and callers stop there, so unsaved text is not
 * dropped after a failed save.
 */
#include "app/documentfiles.h"

#include "app/diskwatch.h"
#include "app/documentloading.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/document/recoveryrecord.h"
#include "core/document/runbackups.h"
#include "core/settings/settings.h"
#include "dialogs/commondialog.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <new>

DocumentFiles::DocumentFiles(EditorHost &host, CommonDialog *dialog, QObject *parent)
    : QObject(parent)
    , host_(host)
    , dialog_(dialog)
    , diskWatch_(new DiskWatch(*host.document(), host.richTextBox()->window(), this))
{
    // The host must already have its text box and document, since the watch is built from both in
    // the list above. The watch is a child of this object and goes with it.
    setObjectName(QStringLiteral("documentFiles"));
    connect(diskWatch_, &DiskWatch::reloadRequested, this, &DocumentFiles::reload);
}

void DocumentFiles::attachTo(QMenu *fileMenu)
{
    QAction *backups = fileMenu->addAction(QStringLiteral("Сохранять резервную копию (имя~)"));
    backups->setObjectName(QStringLiteral("mnuBackups"));
    backups->setCheckable(true);
    Setting<bool> &setting = Settings::instance().backups;
    // The setting and the entry drive each other. This does not go round in circles, because
    // QAction emits toggled only when its checked state really changes.
    setting.follow(backups, [backups](bool keep) { backups->setChecked(keep); });
    connect(backups, &QAction::toggled, &setting, &Setting<bool>::setValue);
}

bool DocumentFiles::keepsBackups()
{
    return Settings::instance().backups.value();
}

Document *DocumentFiles::document() const
{
    return host_.document();
}

QWidget *DocumentFiles::window() const
{
    return host_.richTextBox()->window();
}

void DocumentFiles::newDocument(const StartDocument &start)
{
    // Asks even when the document is unmodified, unlike mayDropDocument.
    switch (askToSave()) {
    case QMessageBox::Yes:
        // Asks for a name even when the document has one.
        if (chooseSavePath() && writeTo(document()->Pathik()))
            startNewDocument(start);
        break;
    case QMessageBox::No:
        startNewDocument(start);
        break;
    // Cancel, or closing the box, keeps the document.
    default:
        break;
    }
    // Runs after each answer, so the focus is back in the text after a cancel too.
    RichTextBox *box = host_.richTextBox();
    host_.HighlightTags(box);
    box->setFocus();
}

void DocumentFiles::open()
{
    // The question comes before the file dialog, so choosing to keep the document, or a save that
    // did not succeed, ends the command without showing the dialog.
    if (mayDropDocument() && dialog_->ShowOpen())
        openFile(dialog_->FileName);
}

bool DocumentFiles::openFile(const QString &path, std::optional<TextEncoding> encoding)
{
    // Unsaved changes are not asked about here; open() does that before it calls.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    std::optional<DecodedDocument> read = readFile(fullPath, encoding);
    if (!read)
        return false;
    // Copied now, because read is moved into the load below.
    const CodePageBasis basis = read->basis;
    // A large text shows its progress instead.
    std::optional<WaitCursor> hourglass;
    if (read->text.size() < DocumentLoading::inStepsFrom)
        hourglass.emplace();
    Document *doc = document();
    emit loading(fullPath);
    const DocumentLoading::Outcome outcome =
        DocumentLoading::load(*doc, std::move(*read), QFileInfo(fullPath).fileName(), window());
    emit loading(QString());
    hourglass.reset();
    if (outcome == DocumentLoading::Outcome::OutOfMemory)
        showFailure(FileFailure::Action::Read, fullPath, FileFailure::noMemory(QFileInfo(fullPath).size()));
    // The path and disk identity are still the old ones here, so after a cancelled load they go on
    // matching the old text.
    if (outcome != DocumentLoading::Outcome::Loaded)
        return false;
    doc->setPathik(fullPath);
    doc->setDiskIdentity(FileIdentity::of(fullPath));
    // Sent once the load has set the format. A receiver that remembers the current format, as
    // DocumentStatus::showCodePageBasis does, would otherwise remember the previous one.
    emit codePageTold(basis);
    RichTextBox *box = host_.richTextBox();
    box->setSelStart(0);
    host_.HighlightTags(box);
    return true;
}

std::optional<DecodedDocument> DocumentFiles::readFile(const QString &fullPath,
                                                       std::optional<TextEncoding> encoding)
{
    // A device or a FIFO could block or never end, and a file larger than
    // the program holds would end it: refused before a byte is read.
    const qint64 size = QFileInfo(fullPath).size();
    // The first refusal wins; the size is judged only when the path itself was accepted.
    std::optional<QString> refusal = FileFailure::refusal(fullPath);
    if (!refusal)
        refusal = FileFailure::sizeRefusal(size);
    if (refusal) {
        dialog_->attemptFailed(fullPath);
        showFailure(FileFailure::Action::Read, fullPath, *refusal);
        return std::nullopt;
    }
    // Held in an optional so that it can be ended before a message box opens, which would
    // otherwise wait for an answer under the hourglass.
    std::optional<WaitCursor> hourglass(std::in_place);
    QFile file(fullPath);
    std::optional<DecodedDocument> read;
    try {
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // One check covers both a failed open and a read that broke off. An empty file gives no
        // error and goes on to the decoder with no bytes.
        if (file.error() != QFileDevice::NoError) {
            const QString reason = FileFailure::reason(FileFailure::Action::Read, fullPath, file.error());
            hourglass.reset();
            dialog_->attemptFailed(fullPath);
            showFailure(FileFailure::Action::Read, fullPath, reason);
            return std::nullopt;
        }
        file.close();
        read = encoding ? DocumentCodec::decode(bytes, *encoding) : DocumentCodec::decode(bytes);
    } catch (const std::bad_alloc &) {
        // Reading and decoding both end up here when memory runs out. The bytes were local to the
        // try block and are already freed when the message is built.
        hourglass.reset();
        showFailure(FileFailure::Action::Read, fullPath, FileFailure::noMemory(size));
        return std::nullopt;
    }
    hourglass.reset();
    if (!read) {
        // Dereferencing encoding relies on none coming back only from decoding in a given code
        // page.
        showFailure(FileFailure::Action::Read, fullPath,
                    QStringLiteral("в нём есть байты, которые не читаются как %1")
                        .arg(DocumentCodec::encodingName(*encoding)));
    }
    return read;
}

bool DocumentFiles::save()
{
    // A document without a path is saved like save as; cancelling the dialog writes nothing.
    if (document()->Pathik().isEmpty() && !chooseSavePath())
        return false;
    return writeTo(document()->Pathik());
}

bool DocumentFiles::saveAs()
{
    return chooseSavePath() && writeTo(document()->Pathik());
}

bool DocumentFiles::mayDropDocument()
{
    if (!document()->isModified())
        return true;
    switch (askToSave()) {
    case QMessageBox::Yes:
        // A failed or cancelled save counts as keeping the document.
        return save();
    case QMessageBox::No:
        // Sent for this answer alone, not when the document was unmodified or has just been saved.
        emit changesDiscarded();
        return true;
    default:
        return false;
    }
}

void DocumentFiles::restore(const RecoveryRecord &record)
{
    Document *doc = document();
    // The format first: the text's breaks keep their kinds, whichever
    // kind its first break is.
    doc->setFormat(record.format);
    doc->setText(record.text);
    doc->setPathik(record.path);
    // The identity comes from the record, not from the disk now, so beforeSave can notice that the
    // file changed after the recovered text was read or saved.
    doc->setDiskIdentity(record.diskIdentity);
    // Set after the text is in, so that mayDropDocument asks before the recovered text is lost.
    doc->setModified(true);
    RichTextBox *box = host_.richTextBox();
    box->setSelStart(0);
    host_.HighlightTags(box);
}

void DocumentFiles::reload()
{
    // No encoding is passed, so the code page is worked out anew from the file's new bytes.
    openFile(document()->Pathik());
}

QMessageBox::StandardButton DocumentFiles::askToSave()
{
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Сохранить?"),
                         QStringLiteral("Сохранить изменения?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window());
    question.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(question.exec());
}

bool DocumentFiles::chooseSavePath()
{
    if (!dialog_->ShowSave())
        return false;
    Document *doc = document();
    doc->setPathik(dialog_->FileName);
    // Whatever lies there, the dialog has asked about it.
    doc->setDiskIdentity(FileIdentity::of(doc->Pathik()));
    return true;
}

bool DocumentFiles::writeTo(const QString &path)
{
    // Choosing to reload replaces the text with the file's version, so false is returned: nothing
    // was written.
    switch (diskWatch_->beforeSave(path)) {
    case DiskWatch::SaveDecision::Write:
        break;
    case DiskWatch::SaveDecision::Reload:
        reload();
        return false;
    case DiskWatch::SaveDecision::Cancel:
        return false;
    }
    Document *doc = document();
    DocumentFormat format = doc->format();
    const QByteArray bytes = doc->fileBytes(format);
    // A returned text is the reason for failure, and none means the file was written. On failure
    // the document stays modified.
    if (const std::optional<QString> failure = RunBackups::save(path, bytes, keepsBackups(), StateFolders::backups())) {
        dialog_->attemptFailed(path);
        showFailure(FileFailure::Action::Write, path, *failure);
        return false;
    }
    // Bytes beyond ASCII decide the code page from now on, as they would on opening.
    format.declarationDecides = format.declarationDecides && DocumentCodec::isAscii(bytes);
    // The flag can be cleared here but never set. A page that is all ASCII keeps it as it was; one
    // with a single Cyrillic letter loses it.
    doc->setFormat(format);
    doc->setModified(false);
    // Taken after the write, so the next beforeSave compares with this program's own version.
    doc->setDiskIdentity(FileIdentity::of(path));
    return true;
}

void DocumentFiles::startNewDocument(const StartDocument &start)
{
    Document *doc = document();
    doc->setFormat(start.format);
    doc->setText(start.text);
    // With an empty path the next save() asks for a name.
    doc->setPathik(QString());
    doc->setDiskIdentity({});
    host_.richTextBox()->setSelStart(start.caret);
}

void DocumentFiles::showFailure(FileFailure::Action action, const QString &path,
                                const QString &reason)
{
    QMessageBox message(QMessageBox::Critical, QStringLiteral("Ошибка"),
                        FileFailure::message(action, path, reason), QMessageBox::Ok, window());
    message.exec();
}
