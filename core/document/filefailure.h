#pragma once
// Why a document file could not be read or written, told in Russian.

#include <QFileDevice>
#include <QString>

namespace FileFailure {

enum class Action { Read, Write };

// The reason, from what lies at the path and the device's error.
QString reason(Action action, const QString &path, QFileDevice::FileError error);
// The message for the user: the file named, then the reason.
QString message(Action action, const QString &path, const QString &reason);

} // namespace FileFailure
