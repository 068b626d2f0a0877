#pragma once
// The page of a window's document as saving would write it: its bytes, its
// code page, and where it stands, or would stand while it has no file.

#include "preview/browsermodule.h"

class EditorHost;

// Without its tags' names, which only the live page needs.
BrowserPage documentPage(const EditorHost &host);
