#include "app/recoverycopy.h"

#include "core/document/document.h"
#include "core/document/filefailure.h"
#include "core/document/recoveryrecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

#include <cerrno>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One thread: the writes and removals of copies happen in the order asked.
class Writer : public QThreadPool
{
public:
    Writer() { setMaxThreadCount(1); }

    // Below the program's own priority, so that encoding and writing a
    // large copy never takes the processor from typing, not even where
    // there is only one.
    void run(std::function<void()> task)
    {
        start([task = std::move(task)] {
            ::setpriority(PRIO_PROCESS, ::gettid(), backgroundNice);
            task();
        });
    }

private:
    static constexpr int backgroundNice = 10;
};

Writer &writer()
{
    static Writer pool;
    return pool;
}

// The copies' folder, for the user alone.
void makeFolder(const QString &folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Why the copy could not be written; empty when it was.
QString writeCopy(const QString &filePath, const QByteArray &bytes)
{
    // The folder may have gone since the copy was named.
    makeFolder(QFileInfo(filePath).path());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a write that fails
    // midway leaves the previous copy whole.
    QSaveFile file(filePath);
    if (file.open(QIODevice::WriteOnly)) {
        // The text may be private: for the user alone.
        ::fchmod(int(file.handle()), S_IRUSR | S_IWUSR);
        if (file.write(bytes) == bytes.size() && file.commit())
            return {};
    }
    // Asked before cancelWriting(), which sets an error of its own.
    const QString reason = FileFailure::reason(FileFailure::Action::Write, filePath, file.error(), errno);
    file.cancelWriting();
    return reason;
}

} // namespace

QList<RecoveryCopy *> &RecoveryCopy::all()
{
    static QList<RecoveryCopy *> copies;
    return copies;
}

RecoveryCopy::RecoveryCopy(Document &document, const QString &folder, QObject *parent)
    : QObject(parent)
    , document_(document)
    , folder_(folder)
    , snapshot_(document)
{
    setObjectName(QStringLiteral("recoveryCopy"));
    idle_.setSingleShot(true);
    longest_.setSingleShot(true);
    setPauses({});
    connect(&idle_, &QTimer::timeout, this, &RecoveryCopy::take);
    connect(&longest_, &QTimer::timeout, this, &RecoveryCopy::take);
    connect(&snapshot_, &TextSnapshot::finished, this, &RecoveryCopy::write);
    connect(&document, &Document::edited, this, &RecoveryCopy::textChanged);
    connect(&document, &Document::modifiedChanged, this, &RecoveryCopy::modifiedChanged);
    all().append(this);
}

// Only waits: the file stays on disk unless remove() was called before.
RecoveryCopy::~RecoveryCopy()
{
    all().removeOne(this);
    // The lock goes last, after the copy is whole on disk.
    waitForWrites();
}

void RecoveryCopy::setPauses(const Pauses &pauses)
{
    idle_.setInterval(pauses.afterTyping);
    longest_.setInterval(pauses.longest);
}

void RecoveryCopy::textChanged()
{
    if (!document_.isModified())
        return;
    // Each edit restarts the short timer, but not the long one. With a key pressed every second
    // the 3 s never run out, and the copy is taken 60 s after the first edit.
    idle_.start();
    if (!longest_.isActive())
        longest_.start();
}

void RecoveryCopy::modifiedChanged(bool modified)
{
    // textChanged() ignores edits while the document is not marked as modified, so the timers are
    // also started when the mark arrives.
    if (modified)
        textChanged();
    else
        remove();
}

// Names the file once; later copies replace it until dropFile() clears the name. The process id,
// the time and a counter make names such as 4711-1700000000000-1.recovery, the counter separating
// windows that claim a file in the same millisecond.
void RecoveryCopy::claimFile()
{
    if (!filePath_.isEmpty())
        return;
    static int taken = 0;
    makeFolder(folder_);
    filePath_ = QDir(folder_).filePath(QStringLiteral("%1-%2-%3%4")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(QDateTime::currentMSecsSinceEpoch())
                                           .arg(++taken)
                                           .arg(QLatin1String(suffix)));
    lock_ = lockOf(filePath_);
    lock_->tryLock(0);
}

void RecoveryCopy::take()
{
    // Both stop whichever of them fired; the next edit starts a new round.
    idle_.stop();
    longest_.stop();
    if (document_.isModified())
        snapshot_.start();
}

void RecoveryCopy::write(const QString &rawText)
{
    // Saved meanwhile: no copy is needed.
    if (!document_.isModified())
        return;
    claimFile();
    writer().run([self = QPointer(this), filePath = filePath_, rawText, toText = document_.rawTextReader(),
                    path = document_.Pathik(), format = document_.format(), identity = document_.diskIdentity(),
                    taken = QDateTime::currentDateTime()] {
        const QByteArray bytes = RecoveryRecord::bytesOf(toText(rawText), path, format, identity, taken);
        const QString failure = writeCopy(filePath, bytes);
        QMetaObject::invokeMethod(qApp, [self, failure] {
            if (self)
                self->written(failure);
        });
    });
}

// With results "", "full", "full", "" the signal goes out twice, at the second and the fourth. A
// different reason is told as well.
void RecoveryCopy::written(const QString &failure)
{
    // Told once when copies start failing, and once when they work again.
    if (failure == failure_)
        return;
    failure_ = failure;
    emit writeFailed(failure_);
}

void RecoveryCopy::remove()
{
    idle_.stop();
    longest_.stop();
    dropFile();
}

void RecoveryCopy::dropFile()
{
    if (filePath_.isEmpty())
        return;
    // The lock goes with the file, not before it.
    writer().run([filePath = filePath_, lock = std::shared_ptr<QLockFile>(std::move(lock_))] {
        QFile::remove(filePath);
        if (lock)
            lock->unlock();
    });
    filePath_.clear();
}

// The path must differ from the current one, whose file is queued for removal here.
void RecoveryCopy::adopt(const QString &filePath, std::unique_ptr<QLockFile> lock)
{
    dropFile();
    filePath_ = filePath;
    lock_ = std::move(lock);
}

void RecoveryCopy::writeAllNow()
{
    for (RecoveryCopy *copy : all()) {
        copy->idle_.stop();
        copy->longest_.stop();
        if (copy->document_.isModified())
            copy->snapshot_.finishNow();
    }
    // Waits once, after the copies of all windows are queued.
    waitForWrites();
}

// Only makes the lock object; the caller has to take the lock.
std::unique_ptr<QLockFile> RecoveryCopy::lockOf(const QString &filePath)
{
    auto lock = std::make_unique<QLockFile>(filePath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

// The pool is shared, so this waits for the work of every window and blocks the caller meanwhile.
void RecoveryCopy::waitForWrites()
{
    writer().waitForDone();
}
