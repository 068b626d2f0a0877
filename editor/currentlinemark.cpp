#include "editor/currentlinemark.h"

#include "editor/richtextbox.h"

namespace {

// Pale blue on a light background; the surface shows it in its palette's shade.
const QColor shade(0xE8, 0xF2, 0xFE);

} // namespace

CurrentLineMark::CurrentLineMark(RichTextBox *box)
    : QObject(box)
    , box_(box)
{
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &CurrentLineMark::follow);
}

void CurrentLineMark::setShown(bool shown)
{
    shown_ = shown;
    follow();
}

void CurrentLineMark::follow()
{
    // Off, the caret's moves change nothing.
    if (!shown_ && box_->marks(RichTextBox::MarkKind::CurrentLine).isEmpty())
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (shown_) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(shade);
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = box_->textCursor();
        // Without a selection the mark covers one line, even when the user has selected several.
        line.cursor.clearSelection();
        marks.append(line);
    }
    box_->setMarks(RichTextBox::MarkKind::CurrentLine, marks);
}
