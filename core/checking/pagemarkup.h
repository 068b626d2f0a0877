#pragma once
// Reads the tags of a page as the quick fixes of the markup check need
// them: the tag that starts at a place, with its attributes, and where an
// element whose end tag is missing ends, with what is still open inside it
// there. Comments, the doctype and the contents of script, style, textarea
// and title hold no tags.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace PageMarkup {

struct Attribute {
    QString name;
    qsizetype start = 0; // of its name
    qsizetype end = 0;   // after its value, or its name when it has none
    qsizetype valueStart = -1; // inside the quotes of a quoted value
    qsizetype valueEnd = -1;
    bool quoted = false;
    bool hasValue() const { return valueStart >= 0; }
};

struct Tag {
    qsizetype start = 0; // at "<"
    qsizetype end = 0;   // after ">", or where the next tag starts when it lacks one
    QString name;        // as written
    bool isEnd = false;
    bool selfClosing = false;
    bool closed = false; // ends with ">"
    std::vector<Attribute> attributes;
};

// The tag whose "<" is at position.
std::optional<Tag> tagAt(QStringView text, qsizetype position);

// Where the element of a start tag ends when it lacks its end tag: before
// the first tag that closes an element around it, or at the end of the
// text; with the elements open inside it there, innermost first, as their
// start tags write their names. Nothing when it has its end tag or needs none.
struct ElementEnd {
    qsizetype position;
    QStringList openInside;
};
std::optional<ElementEnd> missingEnd(QStringView text, const Tag &startTag);

} // namespace PageMarkup
