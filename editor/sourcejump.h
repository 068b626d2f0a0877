#pragma once
// Takes the user to a place of the source: the caret there, in sight.

class RichTextBox;

namespace SourceJump {

// To the start of a line (from 1), with the focus on the surface.
void toLine(RichTextBox *box, int line);
// To a position of the text document, the tag that starts there marked for
// a moment; the focus stays where it is.
void toTag(RichTextBox *box, int documentPos);

} // namespace SourceJump
