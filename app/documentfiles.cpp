#include "app/documentfiles.h"

#include "app/documentloading.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/document/startupdocument.h"
#include "dialogs/commondialog.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

DocumentFiles::DocumentFiles(EditorHost &host, CommonDialog *dialog, QObject *parent)
    : QObject(parent)
    , host_(host)
    , dialog_(dialog)
{
    setObjectName(QStringLiteral("documentFiles"));
}

Document *DocumentFiles::document() const
{
    return host_.document();
}

QWidget *DocumentFiles::window() const
{
    return host_.richTextBox()->window();
}

void DocumentFiles::newDocument()
{
    switch (askToSave()) {
    case QMessageBox::Yes:
        // Asks for a name even when the document has one.
        if (chooseSavePath() && writeTo(document()->Pathik()))
            startNewDocument();
        break;
    case QMessageBox::No:
        startNewDocument();
        break;
    default:
        break;
    }
    RichTextBox *box = host_.richTextBox();
    host_.HighlightTags(box);
    box->setFocus();
}

void DocumentFiles::open()
{
    if (mayDropDocument() && dialog_->ShowOpen())
        openFile(dialog_->FileName);
}

bool DocumentFiles::openFile(const QString &path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    std::optional<WaitCursor> hourglass(std::in_place);
    QFile file(fullPath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const QString reason = FileFailure::reason(FileFailure::Action::Read, fullPath, file.error());
        hourglass.reset();
        dialog_->attemptFailed(fullPath);
        showFailure(FileFailure::Action::Read, fullPath, reason);
        return false;
    }
    file.close();
    if (bytes.size() >= DocumentLoading::inStepsFrom)
        hourglass.reset();
    Document *doc = document();
    if (!DocumentLoading::load(*doc, std::move(bytes), QFileInfo(fullPath).fileName(), window()))
        return false;
    doc->setPathik(fullPath);
    doc->setDiskIdentity(FileIdentity::of(fullPath));
    RichTextBox *box = host_.richTextBox();
    box->setSelStart(0);
    host_.HighlightTags(box);
    return true;
}

bool DocumentFiles::save()
{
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
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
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
    document()->setPathik(dialog_->FileName);
    return true;
}

bool DocumentFiles::writeTo(const QString &path)
{
    Document *doc = document();
    const QByteArray bytes = DocumentCodec::encode(doc->text(), doc->format());
    // The old file stays whole until the new one is complete.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        doc->setModified(false);
        doc->setDiskIdentity(FileIdentity::of(path));
        return true;
    }
    const QString reason = FileFailure::reason(FileFailure::Action::Write, path, file.error());
    file.cancelWriting();
    dialog_->attemptFailed(path);
    showFailure(FileFailure::Action::Write, path, reason);
    return false;
}

void DocumentFiles::startNewDocument()
{
    Document *doc = document();
    doc->setFormat({});
    doc->setText(StartupDocument::text());
    doc->setPathik(QString());
    doc->setDiskIdentity({});
    host_.richTextBox()->setSelStart(StartupDocument::caret);
}

void DocumentFiles::showFailure(FileFailure::Action action, const QString &path,
                                const QString &reason)
{
    QMessageBox message(QMessageBox::Critical, QStringLiteral("Ошибка"),
                        FileFailure::message(action, path, reason), QMessageBox::Ok, window());
    message.exec();
}
