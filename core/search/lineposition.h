#pragma once
// Lines of a document by number: where a line starts and which line holds a
// position, in text() positions. Lines are numbered from 1.

#include <QtGlobal>

class Document;

namespace LinePosition {

int lineCount(const Document &document);
int lineOf(const Document &document, qint32 textPos);
// The start of the line, the number held within 1 and the line count.
qint32 lineStart(const Document &document, int line);
// The line's length without its line break.
qint32 lineLength(const Document &document, int line);

} // namespace LinePosition
