#include "app/documentfiles.h"

#include "app/form1.h"
#include "app/richtextbox.h"
#include "app/startupdocument.h"
#include "app/waitcursor.h"
#include "dialogs/commondialog.h"

#include <QFileInfo>
#include <QSaveFile>

#include <optional>

DocumentFiles::DocumentFiles(Form1 &form)
    : QObject(&form)
    , form_(form)
{
    setObjectName(QStringLiteral("documentFiles"));
}

RichTextBox *DocumentFiles::box() const
{
    return form_.richTextBox();
}

DocumentFormat DocumentFiles::format() const
{
    DocumentFormat format = format_;
    format.lineBreak = box()->lineBreak();
    return format;
}

void DocumentFiles::newDocument()
{
    switch (askToSave()) {
    case QMessageBox::Yes:
        // Asks for a name even when the document has one.
        if (chooseSavePath() && writeTo(form_.Pathik))
            startNewDocument();
        break;
    case QMessageBox::No:
        startNewDocument();
        break;
    default:
        break;
    }
    form_.HighlightTags(box());
    box()->setFocus();
}

void DocumentFiles::open()
{
    if (mayDropDocument() && form_.commonDialog1()->ShowOpen())
        openFile(form_.commonDialog1()->FileName);
}

bool DocumentFiles::openFile(const QString &path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    std::optional<WaitCursor> hourglass(std::in_place);
    QString failure;
    const std::optional<DocumentFormat> found = box()->loadFile(fullPath, &failure);
    if (!found) {
        hourglass.reset();
        showFailure(FileFailure::Action::Read, fullPath, failure);
        return false;
    }
    format_ = *found;
    form_.Pathik = fullPath;
    box()->setSelStart(0);
    form_.HighlightTags(box());
    return true;
}

bool DocumentFiles::save()
{
    if (form_.Pathik.isEmpty() && !chooseSavePath())
        return false;
    return writeTo(form_.Pathik);
}

bool DocumentFiles::saveAs()
{
    return chooseSavePath() && writeTo(form_.Pathik);
}

bool DocumentFiles::mayDropDocument()
{
    if (!box()->document()->isModified())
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
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &form_);
    question.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(question.exec());
}

bool DocumentFiles::chooseSavePath()
{
    if (!form_.commonDialog1()->ShowSave())
        return false;
    form_.Pathik = form_.commonDialog1()->FileName;
    return true;
}

bool DocumentFiles::writeTo(const QString &path)
{
    const QByteArray bytes = DocumentCodec::encode(box()->text(), format());
    // The old file stays whole until the new one is complete.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        box()->document()->setModified(false);
        return true;
    }
    const QString reason = FileFailure::reason(FileFailure::Action::Write, path, file.error());
    file.cancelWriting();
    showFailure(FileFailure::Action::Write, path, reason);
    return false;
}

void DocumentFiles::startNewDocument()
{
    box()->setText(StartupDocument::text());
    form_.Pathik.clear();
    format_ = {};
    box()->setSelStart(StartupDocument::caret);
}

void DocumentFiles::showFailure(FileFailure::Action action, const QString &path,
                                const QString &reason)
{
    QMessageBox message(QMessageBox::Critical, QStringLiteral("Ошибка"),
                        FileFailure::message(action, path, reason), QMessageBox::Ok, &form_);
    message.exec();
}
