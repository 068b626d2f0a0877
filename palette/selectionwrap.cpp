/*
 * Puts the closing and opening texts in separately with AddText, moving the selection start
 * between the two calls.
 */
#include "palette/selectionwrap.h"

#include "core/palette/tagpair.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

void wrapSelection(EditorHost &host, const TagPair &pair)
{
    RichTextBox *box = host.richTextBox();
    const qint32 start = box->selStart();
    const qint32 length = box->selLength();
    const UndoStep step(box);
    // The end goes first, so that start still holds: with start 5 and length 3, closing goes in at
    // 8, then opening at 5.
    box->setSelStart(start + length);
    host.AddText(pair.closing);
    box->setSelStart(start);
    host.AddText(pair.opening);
    box->setSelLength(length);
}

void insertAround(EditorHost &host, const TagPair &pair)
{
    RichTextBox *box = host.richTextBox();
    const UndoStep step(box);
    host.AddText(pair.opening);
    const qint32 caret = box->selStart();
    host.AddText(pair.closing);
    box->setSelStart(caret);
}
