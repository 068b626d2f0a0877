#include "editor/currentlinemark.h"

#include "editor/richtextbox.h"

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
    QList<QTextEdit::ExtraSelection> marks;
    if (shown_) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(box_->palette().color(QPalette::AlternateBase));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = box_->textCursor();
        line.cursor.clearSelection();
        marks.append(line);
    }
    box_->setMarks(RichTextBox::MarkKind::CurrentLine, marks);
}
