#pragma once
// The colours of the whole markup: tags, attribute names and values,
// comments, the doctype, character references and the text of scripts and
// styles, each in its own colour, worked out from the markup model for a
// stretch of the text, so that only what is shown need be coloured. The
// colours are for a light background; a dark one is given lighter shades of
// them where they are shown.

#include "core/colouring/colourmodel.h"

#include <vector>

class MarkupModel;
class TextParts;

namespace MarkupColours {

enum class Part : quint8 { Tag, AttributeName, AttributeValue, Comment, Doctype, Reference, ScriptOrStyle, Count };

// 0x00BBGGRR, as the colour runs hold it.
quint32 colourOf(Part part);

// The runs of the text document positions [from, to) as the model finds
// the markup there, cut to that stretch; page text stays black. Sorted,
// disjoint, touching runs of one colour joined; none is bold.
std::vector<ColourRun> runs(const MarkupModel &model, const TextParts &text, int from, int to);

// base with over laid on it: where a run of over lies, its look holds.
// Both sorted and disjoint; so is the result.
std::vector<ColourRun> overlaid(const std::vector<ColourRun> &base, const std::vector<ColourRun> &over);

} // namespace MarkupColours
