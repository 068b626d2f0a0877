/*
 * Explains in Russian why a file could not be read or written, for showing to the user. The reason
 * is worked out after the failure: the path's present state and the two error codes go through an
 * ordered table of checks, one table for reading and one for writing, and the first match supplies
 * the words. Refusals by file kind or size need no failed attempt, only the path or the size. The
 * finished reason is then set into a whole sentence with the path.
 */
#include "core/document/filefailure.h"

#include "core/document/sizetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Situation {
    QFileInfo file;
    QFileInfo folder;
    QFileDevice::FileError error;
    int systemError;
};

struct Check {
    bool (*applies)(const Situation &);
    // Null when the words depend on the kind of file; they then come from refusal().
    const char *reason; // %1: the folder
};

bool noRoom(const Situation &s)
{
    return FileFailure::isNoRoom(s.systemError) || s.error == QFileDevice::ResourceError;
}

bool notRegular(const Situation &s)
{
    return FileFailure::refusal(s.file.absoluteFilePath()).has_value();
}

// The first check that applies gives the reason; a refusal gives its own.
constexpr Check readChecks[] = {
    {[](const Situation &s) { return !s.file.exists(); }, "файл не найден"},
    {notRegular, nullptr},
    {[](const Situation &s) { return !s.file.isReadable(); }, "нет права на чтение файла"},
    {[](const Situation &s) { return s.error == QFileDevice::ReadError; }, "ошибка чтения с диска"},
    {[](const Situation &) { return true; }, "файл не удаётся открыть"},
};

// Order matters: a read-only disk also makes an existing file unwritable, so EROFS is tested
// before the permission checks, or the user would be told the file is protected. The last entry
// applies to everything and must stay last, since reason() relies on some check matching.
constexpr Check writeChecks[] = {
    {noRoom, "на диске не хватает места"},
    {[](const Situation &s) { return s.folder.exists() && !s.folder.isDir(); },
     "«%1» — это файл, а не папка"},
    {[](const Situation &s) { return !s.folder.exists(); }, "папки «%1» нет"},
    {notRegular, nullptr},
    {[](const Situation &s) { return s.systemError == EROFS; }, "диск открыт только для чтения"},
    {[](const Situation &s) { return s.file.exists() && !s.file.isWritable(); },
     "файл защищён от записи"},
    {[](const Situation &s) { return !s.file.exists() && !s.folder.isWritable(); },
     "нет права на запись в папку «%1»"},
    {[](const Situation &) { return true; }, "ошибка записи на диск"},
};

std::span<const Check> checksFor(FileFailure::Action action)
{
    if (action == FileFailure::Action::Read)
        return readChecks;
    return writeChecks;
}

struct Kind {
    mode_t type;
    const char *reason;
};

constexpr Kind notRegularKinds[] = {
    {S_IFDIR, "это папка, а не файл"},
    {S_IFCHR, "это устройство, а не файл"},
    {S_IFBLK, "это устройство, а не файл"},
    {S_IFIFO, "это канал (FIFO), а не файл"},
    {S_IFSOCK, "это сокет, а не файл"},
};

} // namespace

namespace FileFailure {

QString reason(Action action, const QString &path, QFileDevice::FileError error, int systemError)
{
    const QFileInfo file(path);
    // The folder is the file's parent: for "/a/b.txt" it is "/a".
    const Situation situation{file, QFileInfo(file.absolutePath()), error, systemError};
    for (const Check &check : checksFor(action)) {
        if (!check.applies(situation))
            continue;
        if (!check.reason)
            return *refusal(path);
        const QString text = QString::fromUtf8(check.reason);
        // Only some reasons name the folder, and arg() on a text without a place marker would log
        // a warning.
        return text.contains(QLatin1String("%1")) ? text.arg(QDir::toNativeSeparators(file.absolutePath()))
                                                  : text;
    }
    Q_UNREACHABLE();
}

bool isNoRoom(int systemError)
{
    // A file size limit stops a write as a full disk does.
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

qint64 largestReadFile()
{
    // With 8 GiB of memory the limit is 8589934592 / 6 = 1431655765 bytes; from about 12 GiB up,
    // the 32-bit maximum of 2147483647 decides.
    constexpr qint64 memoryPerByte = 6;
    const qint64 memory = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
    const qint64 positions = std::numeric_limits<qint32>::max();
    return memory > 0 ? std::min(positions, memory / memoryPerByte) : positions;
}

std::optional<QString> sizeRefusal(qint64 size)
{
    const qint64 largest = largestReadFile();
    if (size <= largest)
        return std::nullopt;
    return QStringLiteral("файл слишком велик (%1), а открыть можно файл не больше %2")
        .arg(sizeText(size), sizeText(largest));
}

QString noMemory(qint64 size)
{
    return QStringLiteral("не хватает памяти, чтобы прочитать файл (%1)").arg(sizeText(size));
}

// Empty means no objection, which includes a path that stat() cannot look up: a missing file is
// left to the check tables.
std::optional<QString> refusal(const QString &path)
{
    struct stat status;
    // Follows symbolic links, and never opens what it looks at.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    for (const Kind &kind : notRegularKinds) {
        // File types are values, not separate flags: S_IFBLK (0060000) contains the bits of
        // S_IFDIR (0040000), so the masked type is compared whole.
        if ((status.st_mode & S_IFMT) == kind.type)
            return QString::fromUtf8(kind.reason);
    }
    return QStringLiteral("это не обычный файл");
}

QString message(Action action, const QString &path, const QString &reason)
{
    const QString text = action == Action::Read ? QStringLiteral("Не удалось открыть файл «%1»: %2.")
                                                : QStringLiteral("Не удалось сохранить файл «%1»: %2.");
    // Both values go in with one arg() call, so a "%2" inside the path is left alone.
    return text.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace FileFailure
