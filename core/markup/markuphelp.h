#pragma once
// What the words of HTML mean at a place of a page, read from its markup
// model: what the caret may complete there, what the name under the
// pointer is, and which names in a stretch HTML5 made obsolete. Positions
// are those the model was read in.

#include "core/markup/markupmodel.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace MarkupHelp {

// What the caret stands in.
struct Place {
    enum class Kind {
        None,          // a comment, raw text, an end tag, the doctype: nothing to offer
        Text,          // page text, where a tag may start
        ElementName,   // the name of a start tag, or just after a "<" in text
        AttributeName, // between a start tag's attributes, or in the name of one
        AttributeValue, // inside the quotes of a value
        Reference,     // after an "&"
    };
    Kind kind = Kind::None;
    int from = 0;      // where the word that is being written starts
    int to = 0;        // and where it ends, the caret's part and what follows it
    QString element;   // AttributeName, AttributeValue: the tag's element, lower-cased
    QString attribute; // AttributeValue: its attribute, lower-cased
    QStringList given; // AttributeName: the tag's attributes other than this one, lower-cased
    // The word is followed by the rest of what it names (a tag's attributes or
    // its ">", an attribute's value): only the word is to be replaced.
    bool keepsRest = false;
    bool operator==(const Place &) const = default;
};
Place placeAt(const MarkupModel &model, const TextParts &text, int pos);

// A row of a completion list: what is written, and its Russian hint.
struct Choice {
    QString word;
    QString hint;
    bool obsolete = false;
};
// What may be written at a place; none in text, which takes elements only on request.
std::vector<Choice> choicesAt(const Place &place);
// The elements, for a tag that starts in text.
std::vector<Choice> elementChoices();

// The description of the element or attribute whose name holds pos, with
// its status: "<font> — устарел, используйте CSS: font-family, color" and
// "шрифт текста" below; empty elsewhere.
QString describeAt(const MarkupModel &model, const TextParts &text, int pos);

// The names of obsolete elements and attributes in the tags that reach into
// [from, to), as (start, end) pairs in order.
std::vector<std::pair<int, int>> obsoleteNamesIn(const MarkupModel &model, const TextParts &text, int from, int to);

} // namespace MarkupHelp
