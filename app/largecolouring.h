#pragma once
// The question before the tags of a very large document are coloured, which
// takes seconds and much memory.

class QWidget;

namespace LargeColouring {

// Documents longer than this are coloured only after the question.
constexpr int asksFrom = 20 << 20;

// Whether the user wants the tags coloured.
bool mayColour(QWidget *window);

} // namespace LargeColouring
