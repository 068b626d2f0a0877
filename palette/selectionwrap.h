#pragma once
// Puts the selection of the host's surface between the texts of a pair (the
// tags of an element, or a snippet's text either side of its caret mark), as
// one undoable step through AddText, and selects it again between them.

class EditorHost;
struct TagPair;

void wrapSelection(EditorHost &host, const TagPair &pair);
// Puts the two texts of a pair either side of the caret, as one undoable
// step through AddText; the caret stands between them.
void insertAround(EditorHost &host, const TagPair &pair);
