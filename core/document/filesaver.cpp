#include "core/document/filesaver.h"

#include "core/document/filefailure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <vector>

struct FileSaver::Target {
    QString path; // symbolic links followed
    QByteArray nativePath;
    bool exists = false;
    // Meaningful only while exists is true.
    struct stat status = {};
};

namespace {

QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // canonicalFilePath() is empty for a link whose target does not exist. The link's own target
    // is then used, so saving creates that file and keeps the link.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? QFileInfo(info.symLinkTarget()).absoluteFilePath() : target;
}

bool isWritableFolder(const QString &filePath)
{
    // Creating, linking and renaming entries needs write permission on the folder, whatever the
    // mode of the file.
    return ::access(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(), W_OK) == 0;
}

QString writeFailure(const QString &path, int systemError, QFileDevice::FileError error = QFileDevice::NoError)
{
    return FileFailure::reason(FileFailure::Action::Write, path, error, systemError);
}

// Writes all bytes from the start of the file; returns the system's error, 0 when all went.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    // pwrite() may take only part: if 4096 of 10000 bytes go, the next turn writes 5904 from
    // offset 4096.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, std::size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of nothing counts as EIO, since retrying it could loop forever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

bool inGroup(gid_t group)
{
    if (group == getegid())
        return true;
    // The first call only asks for the number of groups; max() turns its -1 on failure into an
    // empty list.
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(int(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) != groups.end();
}

// Whether a new file can be given the old one's owner and group.
bool canKeepOwnership(const struct stat &status)
{
    // Root may give a file to anyone. Another user can keep only their own file, and only in a
    // group they belong to.
    return geteuid() == 0 || (status.st_uid == geteuid() && inGroup(status.st_gid));
}

// Gives the open file the owner, group and permission bits of the old one.
bool keepOwnership(int fd, const struct stat &status, mode_t permissionMask)
{
    const bool sameOwner = status.st_uid == geteuid() && status.st_gid == getegid();
    // Owner before mode: fchown() can clear the set-user-ID and set-group-ID bits, which the
    // fchmod() after it puts back if the mask lets them through.
    if (!sameOwner && ::fchown(fd, status.st_uid, status.st_gid) != 0)
        return false;
    return ::fchmod(fd, status.st_mode & permissionMask) == 0;
}

// The names of the extended attributes of a file (its access list among
// them); none when they cannot be read. A file system without them gives none.
std::optional<std::vector<QByteArray>> attributeNames(const std::function<ssize_t(char *, size_t)> &list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::vector<QByteArray>{}) : std::nullopt;
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = list(names.data(), std::size_t(size));
        // Another program may add one meanwhile.
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        std::vector<QByteArray> result;
        for (const QByteArray &name : names.first(got).split('\0')) {
            if (!name.isEmpty())
                result.push_back(name);
        }
        return result;
    }
}

// Gives the open new file the extended attributes of the old one, and only
// those: user attributes, the access list, a security label. Returns whether
// all of them went.
bool keepAttributes(const char *oldPath, int fd)
{
    const auto names = attributeNames([oldPath](char *list, size_t size) { return ::listxattr(oldPath, list, size); });
    const auto given = attributeNames([fd](char *list, size_t size) { return ::flistxattr(fd, list, size); });
    if (!names || !given)
        return false;
    for (const QByteArray &name : *names) {
        const ssize_t size = ::getxattr(oldPath, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::getxattr(oldPath, name.constData(), value.data(), std::size_t(size));
        if (got < 0 || ::fsetxattr(fd, name.constData(), value.constData(), std::size_t(got), 0) != 0)
            return false;
    }
    // Those the folder gives every new file (a default access list).
    for (const QByteArray &name : *given) {
        if (std::find(names->begin(), names->end(), name) == names->end() && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    return true;
}

// Closes the descriptor on each way out of overwrite(). It cannot be copied, as two owners would
// close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

QString FileSaver::backupPath(const QString &path) const
{
    // The name comes from the resolved path, so saving through a link and saving directly share
    // one backup.
    const QFileInfo file(resolvedPath(path));
    if (isWritableFolder(file.absoluteFilePath()))
        return file.absoluteFilePath() + QLatin1Char('~');
    // One backup for each file, told apart by the path it came from.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(file.absoluteFilePath()),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(12);
    return QDir(backup_.fallbackFolder).filePath(QString::fromLatin1(key) + QLatin1Char('-') + file.fileName()
                                                 + QLatin1Char('~'));
}

std::optional<QString> FileSaver::save(const QString &path, QByteArrayView bytes) const
{
    try {
        return write(path, bytes);
    } catch (const std::bad_alloc &) {
        // The old version is read whole for a backup or to put back; the
        // file is not touched before.
        return FileFailure::noMemory(QFileInfo(resolvedPath(path)).size());
    }
}

std::optional<QString> FileSaver::write(const QString &path, QByteArrayView bytes) const
{
    Target target;
    target.path = resolvedPath(path);
    if (std::optional<QString> refusal = FileFailure::refusal(target.path))
        return refusal;
    target.nativePath = QFile::encodeName(target.path);
    target.exists = ::stat(target.nativePath.constData(), &target.status) == 0;
    if (!target.exists)
        return replace(target, bytes);
    if (::access(target.nativePath.constData(), W_OK) != 0)
        return writeFailure(target.path, errno);
    // A new file in its place would leave the other names with the old text,
    // or belong to the wrong owner; then the file itself is written over.
    if (target.status.st_nlink > 1 || !isWritableFolder(target.path) || !canKeepOwnership(target.status))
        return overwrite(target, bytes);
    return replace(target, bytes);
}

std::optional<QString> FileSaver::replace(const Target &target, QByteArrayView bytes) const
{
    if (target.exists) {
        if (std::optional<QString> failure = keepBackup(target, nullptr))
            return failure;
    }
    QSaveFile file(target.path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailure(target.path, errno, file.error());
    const int fd = int(file.handle());
    // What the new file cannot be given, the old one keeps when it is written over.
    if (target.exists
        && (!keepOwnership(fd, target.status, 07777) || !keepAttributes(target.nativePath.constData(), fd))) {
        file.cancelWriting();
        return overwrite(target, bytes);
    }
    // One write, synced here so that its error is known.
    int error = writeAll(fd, bytes);
    if (!error && ::fdatasync(fd) != 0)
        error = errno;
    if (error) {
        file.cancelWriting();
        return writeFailure(target.path, error);
    }
    errno = 0;
    if (!file.commit())
        return writeFailure(target.path, errno, file.error());
    return std::nullopt;
}

std::optional<QString> FileSaver::overwrite(const Target &target, QByteArrayView bytes) const
{
    QFile oldFile(target.path);
    if (!oldFile.open(QIODevice::ReadOnly))
        return FileFailure::reason(FileFailure::Action::Read, target.path, oldFile.error());
    // Held in memory for two uses: the backup, and putting the text back if writing fails.
    const QByteArray oldBytes = oldFile.readAll();
    if (oldFile.error() != QFileDevice::NoError)
        return FileFailure::reason(FileFailure::Action::Read, target.path, oldFile.error());
    oldFile.close();
    if (std::optional<QString> failure = keepBackup(target, &oldBytes))
        return failure;

    // There is no O_TRUNC, so the old text stays until it is written over. O_NONBLOCK keeps the
    // open from waiting on something like a pipe, and O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const Descriptor fd(::open(target.nativePath.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return writeFailure(target.path, errno);
    // Room first: on a full disk the file is left as it was.
    if (!bytes.isEmpty() && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && FileFailure::isNoRoom(errno))
        return writeFailure(target.path, errno);
    int error = writeAll(fd.get(), bytes);
    // Cuts off what is left of a longer old text: 300 bytes written over 500 leave 200 to remove.
    if (!error && ::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        error = errno;
    if (!error && ::fdatasync(fd.get()) != 0)
        error = errno;
    if (error) {
        // The old text goes back where it was; it fitted there before.
        writeAll(fd.get(), oldBytes);
        ::ftruncate(fd.get(), off_t(oldBytes.size()));
        ::fdatasync(fd.get());
        // error was taken before the old text was put back, so the reason names the first failure.
        return writeFailure(target.path, error);
    }
    return std::nullopt;
}

// A null oldBytes means the caller will put a new inode in place, so the old one can be linked as
// the backup. Otherwise the caller writes into the inode itself, and only a separate copy keeps
// the old text.
std::optional<QString> FileSaver::keepBackup(const Target &target, const QByteArray *oldBytes) const
{
    if (!backup_.enabled)
        return std::nullopt;
    const QString path = backupPath(target.path);
    // Lack of room is reported as it is; other reasons are wrapped to say that it was the backup
    // that failed.
    const auto failure = [&path](int systemError, QFileDevice::FileError error) {
        const QString reason = writeFailure(path, systemError, error);
        if (FileFailure::isNoRoom(systemError) || error == QFileDevice::ResourceError)
            return reason;
        return QStringLiteral("не удалось записать резервную копию «%1» (%2)")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failure(errno, QFileDevice::NoError);
    const QByteArray nativePath = QFile::encodeName(path);
    if (!oldBytes) {
        // The file is about to be replaced: its own inode becomes the backup.
        const QByteArray linked = nativePath + ".new";
        ::unlink(linked.constData());
        // link() cannot replace an existing name, hence the detour through ".new" and rename(),
        // which swaps out the previous backup in one step. If linking fails, for instance across
        // file systems, the bytes are copied below.
        if (::link(target.nativePath.constData(), linked.constData()) == 0) {
            if (::rename(linked.constData(), nativePath.constData()) == 0)
                return std::nullopt;
            // Saved first, as unlink() may change errno.
            const int error = errno;
            ::unlink(linked.constData());
            return failure(error, QFileDevice::NoError);
        }
    }
    // Declared out here because oldBytes may point to it until the write is done.
    QByteArray readBytes;
    if (!oldBytes) {
        QFile oldFile(target.path);
        if (!oldFile.open(QIODevice::ReadOnly))
            return FileFailure::reason(FileFailure::Action::Read, target.path, oldFile.error());
        readBytes = oldFile.readAll();
        oldBytes = &readBytes;
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(errno, file.error());
    const int fd = int(file.handle());
    // Readable by no one the file itself was not readable by.
    if (!keepOwnership(fd, target.status, 0777))
        ::fchmod(fd, target.status.st_mode & 0700);
    if (const int error = writeAll(fd, *oldBytes)) {
        file.cancelWriting();
        return failure(error, QFileDevice::NoError);
    }
    errno = 0;
    if (!file.commit())
        return failure(errno, file.error());
    return std::nullopt;
}
