#include "core/document/filefailure.h"

#include <QDir>
#include <QFileInfo>

#include <span>

namespace {

struct Situation {
    QFileInfo file;
    QFileInfo folder;
    QFileDevice::FileError error;
};

struct Check {
    bool (*applies)(const Situation &);
    const char *reason; // %1: the folder
};

// The first check that applies gives the reason.
constexpr Check readChecks[] = {
    {[](const Situation &s) { return !s.file.exists(); }, "файл не найден"},
    {[](const Situation &s) { return s.file.isDir(); }, "это папка, а не файл"},
    {[](const Situation &s) { return !s.file.isReadable(); }, "нет права на чтение файла"},
    {[](const Situation &s) { return s.error == QFileDevice::ReadError; }, "ошибка чтения с диска"},
    {[](const Situation &) { return true; }, "файл не удаётся открыть"},
};

constexpr Check writeChecks[] = {
    {[](const Situation &s) { return s.folder.exists() && !s.folder.isDir(); },
     "«%1» — это файл, а не папка"},
    {[](const Situation &s) { return !s.folder.exists(); }, "папки «%1» нет"},
    {[](const Situation &s) { return s.file.isDir(); }, "это папка, а не файл"},
    {[](const Situation &s) { return s.file.exists() && !s.file.isWritable(); },
     "файл защищён от записи"},
    {[](const Situation &s) { return !s.folder.isWritable(); }, "нет права на запись в папку «%1»"},
    {[](const Situation &s) { return s.error == QFileDevice::ResourceError; },
     "на диске не хватает места"},
    {[](const Situation &) { return true; }, "ошибка записи на диск"},
};

std::span<const Check> checksFor(FileFailure::Action action)
{
    if (action == FileFailure::Action::Read)
        return readChecks;
    return writeChecks;
}

} // namespace

namespace FileFailure {

QString reason(Action action, const QString &path, QFileDevice::FileError error)
{
    const QFileInfo file(path);
    const Situation situation{file, QFileInfo(file.absolutePath()), error};
    for (const Check &check : checksFor(action)) {
        if (check.applies(situation)) {
            const QString text = QString::fromUtf8(check.reason);
            return text.contains(QLatin1String("%1"))
                ? text.arg(QDir::toNativeSeparators(file.absolutePath()))
                : text;
        }
    }
    Q_UNREACHABLE();
}

QString message(Action action, const QString &path, const QString &reason)
{
    const QString text = action == Action::Read ? QStringLiteral("Не удалось открыть файл «%1»: %2.")
                                                : QStringLiteral("Не удалось сохранить файл «%1»: %2.");
    return text.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace FileFailure
