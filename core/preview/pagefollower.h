#pragma once
// Brings the page beside the source along with each edit of the text: tells
// from the markup model's change what the edit was and what of the page it
// changes. A text edit changes one text node, an attribute edit one
// element's attributes, and an edit of the structure replaces the smallest
// element around it; what the page cannot follow safely so (a script or
// style, the head, a page the parser would build otherwise than the parts
// suggest) is loaded again.

#include "core/markup/markupmodel.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <vector>

struct PagePatch {
    enum class Kind {
        Text,       // the text between two tags: after, before, parent
        Attributes, // the start tag tag, whose source is source
        Element,    // the element of the start tag tag, whose tags are tags from it on
        Reload,     // only the tags are followed: the page must be loaded again
    };
    Kind kind = Kind::Reload;
    // The tags the page's elements are matched to: from firstTag on,
    // removedTags of them gave way to these names.
    int firstTag = 0;
    int removedTags = 0;
    QStringList names;

    int tag = -1;
    // Text: the element it lies in, and the tags around it: after is the
    // element before it (-1: the text starts the parent), before the one
    // after it (-1: it ends the parent).
    int parent = -1;
    int after = -1;
    int before = -1;
    int tags = 0;
    // The source of the text, the start tag or the element, line breaks as "\n".
    QString source;

    // As the page's helpers take it.
    QJsonObject toJson() const;
};

class PageFollower
{
public:
    // The text between two positions of the model as the file has it: line
    // breaks as written, nothing for a break the file does not have.
    using SourceReader = std::function<QString(int from, int to)>;

    // The page shows the model's text as it is now.
    void reset(const MarkupModel &model);
    // The text changed at pos, removed characters giving way to added ones,
    // and the model followed it with the change.
    PagePatch follow(const MarkupModel &model, const SourceReader &source, const MarkupModel::Change &change,
                     int pos, int removed, int added);

    // What the page's tags were made of.
    struct Shown {
        quint32 name;
        qint32 length;
        Markup::TagKind kind;
        quint8 flags;
        bool operator==(const Shown &) const = default;
    };

private:
    static Shown shownOf(const Markup::Tag &tag);

    std::vector<Shown> shown_;
};
