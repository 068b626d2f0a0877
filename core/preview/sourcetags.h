#pragma once
// The tags of the document's markup model as the page beside the source
// knows them: the page's elements are matched to the model's tags in order,
// so that a tag's index names its element, and a position of the source and
// an element of the page are found from each other.

#include "core/markup/markupmodel.h"

#include <QList>
#include <QStringList>

namespace SourceTags {

// What the page matches an element to, for the tag: a finished start tag's
// lower-case name; empty for an end tag or a tag the text ends inside.
QString nameFor(const MarkupModel &model, int tag);
// The same for every tag of the model, in order.
QStringList names(const MarkupModel &model);
// The start tags of the element a position lies in, in its text or in one
// of its tags, then of those around it, innermost first.
QList<int> elementsAt(const MarkupModel &model, int pos);
// Where a start tag's "<" is; -1 for no start tag.
int start(const MarkupModel &model, int tag);

} // namespace SourceTags
