/*
 * An UndoStep held across the loop nests AddText's own undoable edits.
 */
#include "editor/editorhost.h"

#include "editor/richtextbox.h"

void insertPieces(EditorHost &host, const QStringList &pieces)
{
    const UndoStep step(host.richTextBox());
    for (const QString &piece : pieces)
        host.AddText(piece);
}
