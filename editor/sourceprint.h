#pragma once
// The source as it is printed: each line with its number in a column of its
// own, a long line wrapped beside the column, in the surface's font and, when
// asked, in the colours the surface shows. The pages are the printer's,
// within its margins.

class QPagedPaintDevice;
class RichTextBox;

namespace SourcePrint {

void print(RichTextBox *box, bool colours, QPagedPaintDevice *printer);

} // namespace SourcePrint
