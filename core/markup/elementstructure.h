#pragma once
// The elements the tags make, as a page writer sees them: an end tag closes
// the nearest open element of its name within its scope and every element
// opened inside it; void elements have no contents; some start tags close
// an open element first (a p by a block, an li by the next li, a cell by
// the next cell or row, ...); an element left open where it needed an end
// tag is unclosed, an end tag that finds no element closes nothing.
//
// The results live in the tags (Tag::partner, low and the structural
// flags). After an edit the tags are worked out again from the first one
// that changed until the open elements are the same as before, so an edit
// costs about the tags until the structure is back on its old course.

#include "core/markup/chunkedlist.h"
#include "core/markup/markuptokens.h"

#include <vector>

namespace ElementStructure {

using Tags = ChunkedList<Markup::Tag>;

// Works out the structure once fresh tags take the place of [first, last)
// of tags, which still holds the old ones: sets the fields of the fresh tags
// and of the old ones whose results change. The list takes the fresh tags
// after. Returns the first and the last tag whose element or end tag
// changed, as [from, to) of their indices after the edit; none (from ==
// to) when the elements stayed as they were.
std::pair<int, int> follow(Tags &tags, int first, int last, RecordBlocks<Markup::Tag> &fresh);

// The start tag of the innermost element still open after a tag (-1: none).
int innermostOpenAfter(const Tags &tags, int tag);
// The start tag of the element around the element of a start tag (-1: none).
int parentOf(const Tags &tags, int startTag);

} // namespace ElementStructure
