#pragma once
// The tag colouring rule: which characters of a document text are tags, and
// in which colour, worked out in one pass over the text.

#include "core/colouring/colourmodel.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace TagHighlighter {

// The colour runs of the tags, bold, in text positions (CR LF counts two),
// sorted and joined where the look is the same; everything else is black and
// regular. A text without any ">" is left as it is: std::nullopt.
std::optional<std::vector<ColourRun>> colourRuns(QStringView text);

// The colour of a tag by the characters after its "<".
quint32 colourOfTag(QStringView afterOpen);
// How many characters after the "<" the colour depends on.
constexpr qint32 longestTagStart = 7;

} // namespace TagHighlighter
