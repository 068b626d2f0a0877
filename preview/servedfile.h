#pragma once
// A file of a page's folder as the page server hands it over. It is opened
// in a worker, never on the main thread, and only if it is a plain file: a
// FIFO, a device, a socket or a folder is refused before it is opened. A page
// is read whole, unless it is larger than any page is; any other file is left
// open for the engine to read in pieces.

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QObject;

class ServedFile
{
public:
    enum class Outcome { Opened, Unreadable, NotAFile, TooLarge };

    // Blocks as long as the file system does: run it in a worker.
    static ServedFile open(const QString &path, bool whole);

    Outcome outcome() const { return outcome_; }
    qint64 size() const { return size_; }
    // The page, read whole.
    const QByteArray &bytes() const { return bytes_; }
    // The file left open, once.
    QFile *takeFile(QObject *parent) const;

    static constexpr qint64 largestPage = qint64(64) << 20;

private:
    struct Descriptor;

    Outcome outcome_ = Outcome::Unreadable;
    qint64 size_ = 0;
    QByteArray bytes_;
    std::shared_ptr<Descriptor> descriptor_; // closed with the last copy
};
