#pragma once
// Why a document file could not be read or written, told in Russian.

#include <QFileDevice>
#include <QString>

#include <optional>

namespace FileFailure {

enum class Action { Read, Write };

// The reason, from the system's error (errno) when it tells, what lies at
// the path and the device's error.
QString reason(Action action, const QString &path, QFileDevice::FileError error, int systemError = 0);
// Why what lies at the path is not a document file (a folder, a device, a
// FIFO, a socket), found without opening it; none for a regular file or
// for nothing at all.
std::optional<QString> refusal(const QString &path);
// Whether the system's error means the data did not fit: a full disk, a
// used-up quota or a file size limit.
bool isNoRoom(int systemError);
// The largest file the program reads: the positions in a text are 32-bit,
// and an open file takes about six times its size in memory.
qint64 largestReadFile();
// Why a file of that size is not read, with its size; none when it is not too large.
std::optional<QString> sizeRefusal(qint64 size);
// The reason when the memory ran out while a file of that size was read.
QString noMemory(qint64 size);
// The message for the user: the file named, then the reason.
QString message(Action action, const QString &path, const QString &reason);

} // namespace FileFailure
