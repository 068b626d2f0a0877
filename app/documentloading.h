#pragma once
// Gives a document the decoded text of a file: at once when it is short, and
// for a large file in steps behind a progress dialog whose Отмена leaves the
// document as it was.

#include "core/document/documentcodec.h"

#include <QString>

class Document;
class QWidget;

namespace DocumentLoading {

// From this many characters on the load shows its progress.
constexpr qsizetype inStepsFrom = 16 << 20;

enum class Outcome { Loaded, Cancelled, OutOfMemory };

// Cancelled by the user, or for want of memory: the document stays as it was.
Outcome load(Document &document, DecodedDocument decoded, const QString &fileName, QWidget *window);

} // namespace DocumentLoading
