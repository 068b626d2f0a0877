/*
 * Turns file-system notifications into one delayed look at the document's file, and settles before
 * a save whether the write may go ahead. Both paths compare the file's present identity with the
 * one recorded in the document. A change of path or of that record starts the watch afresh and
 * forgets what was told, so the record must be brought up to date after each load and save.
 */
#include "app/diskwatch.h"

#include "core/document/filefailure.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr int settleMs = 200;

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

DiskWatch::DiskWatch(Document &document, QWidget *window, QObject *parent)
    : QObject(parent)
    , document_(document)
    , window_(window)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &DiskWatch::look);
    // Each notification restarts the 200 ms wait: changes at 0, 150 and 300 ms lead to one look at
    // 500 ms.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    // A save or a load makes the file on disk the document's again.
    const auto rewatch = [this] {
        told_.reset();
        watchFile();
    };
    connect(&document_, &Document::pathChanged, this, rewatch);
    connect(&document_, &Document::diskIdentityChanged, this, rewatch);
}

void DiskWatch::watchFile()
{
    // Watched afresh: after a save the old watch follows the old file, now the backup.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    const QString &path = document_.Pathik();
    // With no path, or with the file gone, nothing is watched until a later call finds a file.
    if (!path.isEmpty() && QFileInfo::exists(path))
        watcher_.addPath(path);
}

void DiskWatch::look()
{
    // A copy, so that it keeps its value while the message boxes below run their event loops.
    const QString path = document_.Pathik();
    if (path.isEmpty())
        return;
    const FileIdentity now = FileIdentity::of(path);
    // Done before the early returns, because the watcher drops a file that was removed or replaced
    // and would miss its later changes.
    watchFile();
    if (now == document_.diskIdentity() || now == told_)
        return;
    // Not over another question: after it.
    if (QApplication::activeModalWidget()) {
        // told_ does not hold this change yet, so the repeated look can still report it once the
        // other dialog closes.
        settle_.start();
        return;
    }
    told_ = now;
    if (now == FileIdentity{}) {
        QMessageBox message(QMessageBox::Information, QStringLiteral("Файл"),
                            QStringLiteral("Файл «%1» удалён или переименован другой программой. "
                                           "При следующем сохранении он будет создан заново.")
                                .arg(shownPath(path)),
                            QMessageBox::Ok, window_);
        message.exec();
        // The empty record matches the absent file, so the next save asks nothing. If another
        // program puts a file there first, the two differ and beforeSave asks.
        document_.setDiskIdentity({});
        return;
    }
    // Unsaved changes are asked about before the next save.
    if (document_.isModified())
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Файл"),
                         QStringLiteral("Файл «%1» изменён другой программой. Загрузить заново?")
                             .arg(shownPath(path)),
                         QMessageBox::Yes | QMessageBox::No, window_);
    question.setDefaultButton(QMessageBox::Yes);
    if (question.exec() == QMessageBox::Yes)
        emit reloadRequested();
}

DiskWatch::SaveDecision DiskWatch::beforeSave(const QString &path)
{
    const FileIdentity now = FileIdentity::of(path);
    // Nothing there, or nothing a save would write over: the saver tells.
    if (now == document_.diskIdentity() || now == FileIdentity{} || FileFailure::refusal(path))
        return SaveDecision::Write;
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Сохранить?"),
                         QStringLiteral("Файл «%1» изменён другой программой. Перезаписать его?")
                             .arg(shownPath(path)),
                         QMessageBox::Save | QMessageBox::Reset | QMessageBox::Cancel, window_);
    // Only the labels change; exec still returns Save, Reset or Cancel.
    question.button(QMessageBox::Save)->setText(QStringLiteral("Перезаписать"));
    question.button(QMessageBox::Reset)->setText(QStringLiteral("Загрузить заново"));
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    question.setDefaultButton(QMessageBox::Cancel);
    switch (question.exec()) {
    case QMessageBox::Save:
        return SaveDecision::Write;
    case QMessageBox::Reset:
        return SaveDecision::Reload;
    default:
        return SaveDecision::Cancel;
    }
}
