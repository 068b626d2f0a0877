/*
 * Puts decoded text into a document and returns only when the outcome is known. Short texts are
 * set directly; longer ones are fed by DocumentLoad from the event loop while a modal progress
 * dialog runs, and the finished signal ends the wait.
 */
#include "app/documentloading.h"

#include "core/document/document.h"
#include "core/document/documentload.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <new>

namespace DocumentLoading {

Outcome load(Document &document, DecodedDocument decoded, const QString &fileName, QWidget *window)
{
    // 16 << 20 is 16,777,216 characters; a text of exactly that length already goes in steps.
    if (decoded.text.size() < inStepsFrom) {
        const DocumentFormat previous = document.format();
        try {
            document.setFormat(decoded.format);
            document.setText(std::move(decoded.text));
        } catch (const std::bad_alloc &) {
            // The format was set before the text failed, so it is put back to match the text still
            // there.
            document.setFormat(previous);
            return Outcome::OutOfMemory;
        }
        return Outcome::Loaded;
    }
    QProgressDialog progress(QStringLiteral("Открывается файл «%1»…").arg(fileName), QStringLiteral("Отмена"),
                             0, 100, window);
    progress.setObjectName(QStringLiteral("loadProgress"));
    progress.setWindowTitle(QStringLiteral("Открытие"));
    // Otherwise the dialog would close itself on reaching 100, before finished has told the
    // outcome.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    DocumentLoad load(document, std::move(decoded));
    bool loaded = false;
    bool over = false;
    QEventLoop rest;
    QObject::connect(&load, &DocumentLoad::progressChanged, &progress, &QProgressDialog::setValue);
    QObject::connect(&progress, &QProgressDialog::canceled, &load, &DocumentLoad::cancel);
    QObject::connect(&load, &DocumentLoad::finished, &progress, [&](bool done) {
        loaded = done;
        over = true;
        progress.accept();
        rest.quit();
    });
    // Queued, so that the work begins inside the dialog's event loop.
    QTimer::singleShot(0, &load, &DocumentLoad::start);
    progress.exec();
    // Отмена closes the dialog before the document has its old text back.
    if (!over)
        rest.exec();
    if (load.ranOutOfMemory())
        return Outcome::OutOfMemory;
    return loaded ? Outcome::Loaded : Outcome::Cancelled;
}

} // namespace DocumentLoading
