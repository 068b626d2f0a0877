#pragma once
// Puts the selection of the host's surface between the tags of a pair, as one
// undoable step through AddText, and selects it again between them.

class EditorHost;
struct TagPair;

void wrapSelection(EditorHost &host, const TagPair &pair);
