#pragma once
// The end tags the editor writes for the user: the one a typed start tag
// needs, the rest of an end tag begun with "</", and the end tag that
// follows its start tag's new name. Positions are the model's.

#include "core/markup/markupmodel.h"

#include <QString>

#include <optional>

namespace EndTags {

// Whether an element of the name is written with an end tag: every one but
// a void one (an end tag HTML lets a page leave out is written too).
bool needsEndTag(QStringView name);
// The end tag that closes an element of the name as written, "</name>";
// empty when the element needs none.
QString closing(QStringView name);

// What goes after the caret once ">" was typed at pos: the end tag of the
// start tag it ended, when its element needs one and has no end tag of its
// own yet.
QString afterTagEnd(const MarkupModel &model, const TextParts &text, int pos);
// What goes after "</" typed at pos (its "<") in the page's text: the name
// of the innermost open element as its start tag writes it, and ">".
QString afterEndTagOpen(const MarkupModel &model, const TextParts &text, int pos);

// A start tag's name and its own end tag's, to follow a change of the first.
struct NamedPair {
    int startTag = 0;  // where the start tag starts
    QString name;      // as written
    int endName = 0;   // where the end tag's name starts
    QString endTagName;
};
// The pair whose start tag's name holds the stretch from..to, caret or
// selection.
std::optional<NamedPair> pairAt(const MarkupModel &model, const TextParts &text, int from, int to);

// The end tag's name as it must be after an edit (pos, removed, added)
// inside the pair's start tag's name: where it now starts, its old length
// and the new name. None when the edit left the start tag's name as it was
// or made it no name.
struct Rename {
    int position;
    int length;
    QString name;
    bool operator==(const Rename &) const = default;
};
std::optional<Rename> renameAfter(const MarkupModel &model, const TextParts &text, const NamedPair &pair, int pos,
                                  int removed, int added);

} // namespace EndTags
