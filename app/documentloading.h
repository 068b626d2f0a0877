#pragma once
// Gives a document the bytes of a file: at once when they are few, and for a
// large file in steps behind a progress dialog whose Отмена leaves the
// document as it was.

#include <QByteArray>
#include <QString>

class Document;
class QWidget;

namespace DocumentLoading {

// From this many bytes on the load shows its progress.
constexpr qsizetype inStepsFrom = 16 << 20;

// False when the user cancelled.
bool load(Document &document, QByteArray bytes, const QString &fileName, QWidget *window);

} // namespace DocumentLoading
