#pragma once
// The start tags of an HTML text in the order the browser makes their
// elements, with the span of each element as the markup model finds it,
// kept in step with edits of the text since: a position of the source and
// an element of the page are found from each other through a tag's index.

#include <QList>
#include <QStringList>
#include <QStringView>

#include <vector>

class SourceTags
{
public:
    SourceTags() = default;
    // Line breaks may be any white space; positions are those of the text.
    static SourceTags scan(QStringView text);

    int count() const { return int(tags_.size()); }
    // The lower-case names as scanned, in order.
    const QStringList &names() const { return names_; }
    // Where a tag's "<" is now; -1 once an edit took the tag away.
    int start(int tag) const;
    // The element a position lies in, then those around it, innermost first.
    QList<int> elementsAt(int pos) const;
    // The text changed at pos: removed characters gave way to added ones.
    void adjust(int pos, int removed, int added);

    struct Tag {
        int start;
        int end;    // after the element's end tag, where its parent ends, or past the text
        int parent; // -1 at the top
        bool removed = false;
    };

private:
    SourceTags(std::vector<Tag> tags, QStringList names)
        : tags_(std::move(tags)), names_(std::move(names))
    {
    }

    std::vector<Tag> tags_;
    QStringList names_;
};
