/*
 * Goes through the recovery copies in a folder and asks the user what to do with each one it can
 * lock and read. The lock decides whether a copy may be touched at all, and it is held from before
 * the reading until the answer has been carried out. A restored copy passes to a window together
 * with its lock; the others lose the lock at the end of their turn.
 */
#include "app/recoveryoffer.h"

#include "app/documentfiles.h"
#include "app/recoverycopy.h"
#include "core/document/recoveryrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

QString details(const RecoveryRecord &record)
{
    const QString file = record.path.isEmpty() ? QStringLiteral("новый, ещё не сохранённый документ")
                                               : QDir::toNativeSeparators(record.path);
    return QStringLiteral("Файл: %1\nИзменён: %2")
        .arg(file, record.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

QMessageBox::StandardButton ask(const RecoveryRecord &record, QWidget *parent)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Восстановление"),
                         QStringLiteral("Восстановить несохранённый текст?"),
                         QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Ignore, parent);
    question.setInformativeText(details(record));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Восстановить"));
    question.button(QMessageBox::Discard)->setText(QStringLiteral("Удалить"));
    question.button(QMessageBox::Ignore)->setText(QStringLiteral("Позже"));
    question.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape counts as Позже, so dismissing the question cannot delete
    // a copy.
    question.setEscapeButton(QMessageBox::Ignore);
    return QMessageBox::StandardButton(question.exec());
}

} // namespace

namespace RecoveryOffer {

void offer(const QString &folder, QWidget *parent, const std::function<Window()> &windowFor)
{
    // Time alone sorts newest first; Reversed turns that into oldest first.
    const QFileInfoList copies = QDir(folder).entryInfoList(
        {QStringLiteral("*") + QLatin1String(RecoveryCopy::suffix)}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &copy : copies) {
        std::unique_ptr<QLockFile> lock = RecoveryCopy::lockOf(copy.filePath());
        // Held: a running window's own copy.
        if (!lock->tryLock(0))
            continue;
        QFile file(copy.filePath());
        const std::optional<RecoveryRecord> record = file.open(QIODevice::ReadOnly)
                                                         ? RecoveryRecord::parse(file.readAll())
                                                         : std::nullopt;
        // A copy that cannot be opened or parsed is passed over without a question and stays in
        // the folder.
        if (!record)
            continue;
        switch (ask(*record, parent)) {
        case QMessageBox::Yes: {
            const Window window = windowFor();
            window.files->restore(*record);
            // Moving the lock keeps it from being released when this turn of the loop ends.
            window.copy->adopt(copy.filePath(), std::move(lock));
            break;
        }
        case QMessageBox::Discard:
            file.remove();
            break;
        default:
            break;
        }
    }
}

} // namespace RecoveryOffer
