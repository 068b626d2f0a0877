#pragma once
// The pieces of markup the HTML tokenizer finds, as the model keeps them:
// tags (start and end), and marks (comments, the doctype, references and
// the places in a script's text where its reading changes). What lies
// between them is text, read as the state the piece before it left.

#include <QtGlobal>

namespace Markup {

// How the text between two pieces reads.
enum class Gap : quint8 {
    Data,                // page text
    RcData,              // text of title, textarea: references count
    RawText,             // text of style, xmp, iframe, noembed, noframes, noscript
    ScriptData,          // a script's text
    ScriptEscaped,       // a script's text after "<!--"
    ScriptDoubleEscaped, // after "<script" inside "<!--"
    Comment,             // inside a comment
    PlainText,           // after plaintext, to the end
};

struct State {
    Gap gap = Gap::Data;
    quint8 element = 0; // but in Data and Comment: the element whose text this is
    bool operator==(const State &) const = default;
};

enum class TagKind : quint8 { Start, End };

namespace TagFlag {
enum : quint8 {
    SelfClosing = 1u << 0, // ends with "/>"
    Unfinished = 1u << 1,  // the text ends inside it
    // Of the elements, worked out from all tags before:
    Pushes = 1u << 2,      // a start tag that opens an element with contents
    ClosedByEnd = 1u << 3, // a start tag closed by its own end tag (partner)
    Unclosed = 1u << 4,    // a start tag whose end tag is needed and missing
    Stray = 1u << 5,       // an end tag that closes nothing
    OtherName = 1u << 6,   // an end tag that closes a start tag of another name (h2 by </h1>)
};
constexpr quint8 structural = Pushes | ClosedByEnd | Unclosed | Stray | OtherName;
} // namespace TagFlag

struct Tag {
    qint32 start = 0;   // at "<"
    qint32 end = 0;     // after ">", or the end of the text when unfinished
    qint32 nameEnd = 0; // the name starts after "<" or "</"
    quint32 name = 0;   // its number in TagNames
    // The element structure: partner is the index distance to the tag that
    // closed this start tag, or to the start tag this end tag closed (0:
    // none); low is the number of open elements once the tag has closed
    // what it closes, before it opens its own.
    qint32 partner = 0;
    qint32 low = 0;
    TagKind kind = TagKind::Start;
    quint8 flags = 0;

    qint32 nameStart() const { return start + (kind == TagKind::Start ? 1 : 2); }
    bool has(quint8 flag) const { return (flags & flag) != 0; }
    void shift(qint32 delta)
    {
        start += delta;
        end += delta;
        nameEnd += delta;
    }
};

enum class MarkKind : quint8 {
    Comment,      // "<!-->" or "<!--->", whole
    CommentOpen,  // "<!--" of a comment with contents; CommentClose follows
    CommentClose, // "-->" or "--!>"
    BogusComment, // "<?...>", "<!...>", "</ ...>"
    Doctype,
    Reference,    // "&amp;", "&#169;", in page text or RcData
    EmptyEndTag,  // "</>", which HTML drops
    ScriptEscape, // in a script: "<!--", "-->", "<script", "</script" that change its reading
};

struct Mark {
    qint32 start = 0;
    qint32 end = 0;
    MarkKind kind = MarkKind::Comment;
    State after;

    void shift(qint32 delta)
    {
        start += delta;
        end += delta;
    }
};

} // namespace Markup
