#include "preview/servedfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

struct ServedFile::Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd;
};

namespace {

// As much as the file held when it was looked at; false when it cannot be read.
bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break; // it shrank meanwhile
        done += got;
    }
    bytes.truncate(done);
    return true;
}

} // namespace

ServedFile ServedFile::open(const QString &path, bool whole)
{
    ServedFile file;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    // Looked at first: opening a FIFO waits for a writer, and a device may do anything.
    if (::stat(name.constData(), &status) != 0)
        return file;
    if (!S_ISREG(status.st_mode)) {
        file.outcome_ = Outcome::NotAFile;
        return file;
    }
    // It may have been put in another's place meanwhile: what is opened is
    // looked at again, and never waited for.
    const auto descriptor =
        std::make_shared<Descriptor>(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (descriptor->fd < 0)
        return file;
    if (::fstat(descriptor->fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.outcome_ = Outcome::NotAFile;
        return file;
    }
    file.size_ = status.st_size;
    if (!whole) {
        file.descriptor_ = descriptor;
        file.outcome_ = Outcome::Opened;
        return file;
    }
    if (status.st_size > largestPage) {
        file.outcome_ = Outcome::TooLarge;
        return file;
    }
    try {
        if (!readAll(descriptor->fd, status.st_size, file.bytes_))
            return file;
    } catch (const std::bad_alloc &) {
        file.bytes_.clear();
        file.outcome_ = Outcome::TooLarge;
        return file;
    }
    file.outcome_ = Outcome::Opened;
    return file;
}

QFile *ServedFile::takeFile(QObject *parent) const
{
    auto *file = new QFile(parent);
    file->open(std::exchange(descriptor_->fd, -1), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return file;
}
