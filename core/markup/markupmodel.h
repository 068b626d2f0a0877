#pragma once
// Where the markup of an HTML text is: its tags with their names and
// attributes, comments, the doctype, character references and the raw text
// of script, style, textarea and title, with the elements the tags make. It
// follows edits: an edit is read again from shortly before it until the
// reading is back on its old course, so a keystroke costs about the markup
// near it, however long the text.
//
// The model keeps no copy of the text: it reads the text given, and the
// queries that need characters take the text as it is now.

#include "core/markup/chunkedlist.h"
#include "core/markup/htmltokenizer.h"
#include "core/markup/markuptokens.h"
#include "core/markup/tagnames.h"
#include "core/markup/textparts.h"

#include <QString>

#include <vector>

class MarkupModel
{
public:
    // What a stretch of the text is.
    enum class Kind : quint8 {
        Text,         // page text; also the text of title and textarea
        RawText,      // the text of script, style and the like
        StartTag,
        EndTag,
        Comment,
        BogusComment, // "<?...>", "<!...>", "</ ...>", "</>": markup HTML skips
        Doctype,
        Reference,
    };
    static constexpr quint32 noElement = ~0u;
    struct Piece {
        Kind kind;
        int start;
        int end;
        int tag = -1;                 // StartTag, EndTag: its index
        quint32 element = noElement;  // Text, RawText inside an element's text: its name's number
        bool operator==(const Piece &) const = default;
    };

    struct Element {
        int startTag = -1;
        int endTag = -1; // its own end tag, or -1
        int closer = -1; // the tag that closed it, or -1: the end of the text or, void, itself
        int end = 0;     // where it ends in the text
        bool isVoid = false;
        bool unclosed = false; // needed an end tag and has none
    };

    // What an edit changed: the stretch read again, [from, to) after the
    // edit, and the tags in it, from the index firstTag on: removedTags
    // gave way to addedTags (some of them the same tags again); the first
    // and last tag whose element or end tag came out otherwise than before,
    // [elementsFrom, elementsTo) of the indices, none (equal) when the
    // elements stayed as they were. Any other tag keeps its element, though
    // a partner among the tags read again may be another tag than before.
    struct Change {
        int from = 0;
        int to = 0;
        int firstTag = 0;
        int removedTags = 0;
        int addedTags = 0;
        int elementsFrom = 0;
        int elementsTo = 0;
    };

    // Reads the whole text anew.
    void read(const TextParts &text);
    // The text changed at pos: removed characters gave way to added ones.
    // The text holds the edit already.
    Change followEdit(const TextParts &text, int pos, int removed, int added);
    int length() const { return length_; }

    int tagCount() const { return tags_.size(); }
    Markup::Tag tag(int index) const { return tags_.at(index); }
    QString tagName(int index) const { return names_.name(tags_.fields(index).name); }
    QString nameOf(quint32 id) const { return names_.name(id); }
    // The tag whose span holds pos, or -1.
    int tagAt(int pos) const;
    // The tags that reach into [from, to), as [first, last) of their indices.
    std::pair<int, int> tagsIn(int from, int to) const;
    std::vector<HtmlTokenizer::Attribute> attributes(const TextParts &text, int tag) const;

    // Every stretch of the text from the one holding from to the one holding
    // to - 1, text between the markup included.
    std::vector<Piece> pieces(int from, int to) const;
    Piece pieceAt(int pos) const;

    // The tag that pairs with a start or end tag: a start tag's own end tag,
    // an end tag's start tag; -1 when it has none.
    int partner(int tag) const;
    // The element of a start tag.
    Element element(int startTag) const;
    // The start tag of the innermost element around pos: the one whose start
    // or end tag holds pos, or that is open there; -1 when none is.
    int elementAt(int pos) const;
    // The start tag of the element around an element, or -1.
    int parentOf(int startTag) const;
    // The start tag of the innermost element open at pos, which an end tag
    // typed there would close first; -1 when none is.
    int openElementAt(int pos) const;

    // A tag that is a mistake of the page.
    struct Mistake {
        enum class Kind : quint8 {
            Unclosed,      // a start tag whose end tag is needed and missing
            ClosesNothing, // an end tag with no open element of its name
            ClosesOther,   // an end tag that closes an element of another name (h2 by </h1>)
        };
        int tag;
        Kind kind;
        bool operator==(const Mistake &) const = default;
    };
    // The mistakes among the tags that reach into [from, to), in order.
    std::vector<Mistake> mistakesIn(int from, int to) const;

private:
    class Course;
    struct Restart {
        int pos;
        Markup::State state;
    };
    Restart restartBefore(int pos) const;
    // The state of the text after the last tag before tagIndex and the
    // last mark before markIndex, whichever is later.
    Markup::State stateBefore(int tagIndex, int markIndex) const;

    TagNames names_;
    ChunkedList<Markup::Tag> tags_;
    ChunkedList<Markup::Mark> marks_;
    int length_ = 0;
};
