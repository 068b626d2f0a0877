/*
 * Edits run from the last replacement to the first while two sums gather the growth before and
 * inside the selection, from which the selection is set again at the end.
 */
#include "editor/textreplacements.h"

#include "editor/richtextbox.h"

void applyReplacements(RichTextBox *box, const std::vector<TextReplacement> &replacements)
{
    if (replacements.empty())
        return;
    const qint32 start = box->selStart();
    const qint32 end = start + box->selLength();
    qsizetype before = 0; // how much the text before the selection grew
    qsizetype inside = 0;
    {
        const UndoStep step(box);
        // From the last, so that the positions before each stay.
        for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
            box->replaceText(qint32(it->position), qint32(it->length), it->text);
            const qsizetype change = it->text.size() - it->length;
            if (it->position + it->length <= start)
                before += change;
            else if (it->position < end)
                inside += change;
        }
    }
    // With 10 to 15 selected, putting 5 characters in place of 2 at position 3 gives before = 3,
    // so the selection starts at 13 and stays 5 long.
    box->setSelStart(qint32(start + before));
    if (end > start)
        box->setSelLength(qint32(end - start + inside));
}
