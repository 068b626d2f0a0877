/*
 * Puts the caret at a line or a text document position and scrolls it to the middle of the view.
 */
#include "editor/sourcejump.h"

#include "core/document/document.h"
#include "editor/richtextbox.h"

#include <QTextBlock>
#include <QTimer>

namespace {

constexpr int tagMarkMs = 1500;

} // namespace

namespace SourceJump {

void toLine(RichTextBox *box, int line)
{
    const Document *document = box->editorDocument();
    // Lines count from 1 here and from 0 in lineStart; a number out of range moves neither caret
    // nor focus.
    if (line < 1 || line > document->lineCount())
        return;
    QTextCursor cursor(box->document());
    cursor.setPosition(document->lineStart(line - 1));
    box->setTextCursor(cursor);
    box->centerCursor();
    box->setFocus();
}

void toTag(RichTextBox *box, int documentPos)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(documentPos);
    box->setTextCursor(cursor);
    box->centerCursor();

    // The found cursor's position lies after the ">", so the mark includes it.
    const QTextCursor close = box->document()->find(QStringLiteral(">"), documentPos);
    if (close.isNull())
        return;
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.cursor.setPosition(close.position(), QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(0xff, 0xd7, 0x80));
    box->setMarks(RichTextBox::MarkKind::PreviewElement, {mark});
    // With the box as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(tagMarkMs, box,
                       [box] { box->setMarks(RichTextBox::MarkKind::PreviewElement, {}); });
}

} // namespace SourceJump
