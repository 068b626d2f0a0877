#pragma once
// Puts replacements, in text() positions, in order and apart, into a
// surface's text as one undo step. The selection keeps its text: it grows or
// shrinks with the replacements inside it, and the caret moves with those
// before it.

#include "core/document/textreplacement.h"

#include <vector>

class RichTextBox;

void applyReplacements(RichTextBox *box, const std::vector<TextReplacement> &replacements);
