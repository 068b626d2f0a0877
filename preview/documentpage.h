#pragma once
// The page of a window's document as saving would write it: its bytes, its
// code page, and where it stands, or would stand while it has no file.

#include "preview/browsermodule.h"

class EditorHost;

// Without its tags' names, which only the live page needs.
BrowserPage documentPage(const EditorHost &host);

// Whether the page lies in a folder of the user's: not the program's own,
// where an unsaved document is taken to be.
bool inFolderOfItsOwn(const BrowserPage &page);
// Whether the page may load from the network: the user allowed it for that folder.
bool mayUseNetwork(const BrowserPage &page);
