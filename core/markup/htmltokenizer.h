#pragma once
// Reads HTML text into tags and marks by the HTML tokenizer's rules: a "<"
// that starts no tag is text, a comment ends at "-->" or "--!>", a quoted
// attribute value may hold ">", the text of script, style, textarea, title
// and the like runs to their end tag, and a tag the text ends inside is
// kept as unfinished. Line breaks (U+2029) are white space.

#include "core/markup/chunkedlist.h"
#include "core/markup/markuptokens.h"
#include "core/markup/tagnames.h"
#include "core/markup/textparts.h"

#include <climits>
#include <vector>

class HtmlTokenizer
{
public:
    struct Output {
        RecordBlocks<Markup::Tag> tags;
        RecordBlocks<Markup::Mark> marks;
    };
    // Asked at places between pieces whether reading is back on the course
    // it took before an edit.
    class Course
    {
    public:
        virtual bool meets(int pos, Markup::State state) = 0;

    protected:
        ~Course() = default;
    };

    HtmlTokenizer(const TextParts &text, TagNames &names) : text_(text), names_(names) {}

    // Reads from pos, a place between pieces, in state. From checkFrom on it
    // asks course at places between pieces and stops where it meets; returns
    // where it stopped, size() when it read to the end.
    int read(int pos, Markup::State state, Output &out, int checkFrom = INT_MAX, Course *course = nullptr);

    // The state after a tag: a start tag of an element with raw text starts it.
    static Markup::State stateAfter(const Markup::Tag &tag);

    static bool isSpace(int c)
    {
        return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r' || c == 0x2029;
    }
    static bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // An attribute of a tag: its name, and its value without the quotes
    // (valueStart = -1 when it has none; quote is 0 when the value has none).
    struct Attribute {
        int nameStart;
        int nameEnd;
        int valueStart;
        int valueEnd;
        char16_t quote;
        bool operator==(const Attribute &) const = default;
    };
    struct TagEnd {
        int end;
        bool selfClosing;
        bool finished;
    };
    // Reads the rest of a tag from just after its name, passing each
    // attribute to found; text is TextParts or a TextRun.
    template <typename Text, typename OnAttribute>
    static TagEnd readTagRest(const Text &text, int from, OnAttribute &&found);

private:
    enum class Piece : quint8 {
        None,
        StartTag,
        EndTag,
        Comment,     // "<!--" at start
        Doctype,
        Bogus,       // bogus comment whose text starts at end
        EmptyEndTag, // [start, end) known
        Mark,        // a mark of kind mark, [start, end) known, leaving state after
    };
    struct Found {
        int start;
        Piece piece = Piece::None;
        int end = 0;
        Markup::MarkKind mark = Markup::MarkKind::Comment;
        Markup::State after = {};

        static Found nothingBefore(int end) { return {end}; }
        static Found none() { return {-1}; }
        static Found at(int start, Piece kind, int end = 0) { return {start, kind, end}; }
        static Found markOf(int start, int end, Markup::MarkKind kind, Markup::State after)
        {
            return {start, Piece::Mark, end, kind, after};
        }
    };

    // The next piece that starts before limit; none found: start is limit.
    Found find(int from, int limit, Markup::State state) const;
    Found findInData(int from, int limit, Markup::State state) const;
    Found findInText(int from, int limit, Markup::State state) const;
    Found findInScript(int from, int limit, Markup::State state) const;
    Found findInComment(int from, int limit) const;
    // Goes through the places of a or b in [from, limit) until pieceAt finds
    // a piece starting at one.
    template <typename PieceAt>
    Found firstPiece(char16_t a, char16_t b, int from, int limit, PieceAt pieceAt) const;
    // The reference at an "&", or none.
    Found referenceAt(int amp, Markup::State state) const;
    // Where the run of "-" from pos ends in ">" of a script's "-->", or -1.
    int scriptEscapeEnd(int pos) const;
    bool isEndTagOf(int lt, quint8 element) const;
    // Reads the piece found, adds it to out and returns where it ends.
    int take(const Found &found, Markup::State &state, Output &out);
    int takeTag(int start, Markup::TagKind kind, Markup::State &state, Output &out);
    // Reads a tag's name and the rest of it; the text may end early.
    template <typename Text>
    static TagEnd readTag(const Text &text, Markup::Tag &tag);

    TextParts text_;
    TagNames &names_;
};

template <typename Text, typename OnAttribute>
HtmlTokenizer::TagEnd HtmlTokenizer::readTagRest(const Text &text, int from, OnAttribute &&found)
{
    const int size = text.size();
    const auto skipSpace = [&](int pos) {
        while (pos < size && isSpace(text.at(pos)))
            ++pos;
        return pos;
    };
    int pos = from;
    for (;;) {
        pos = skipSpace(pos);
        int c = text.peek(pos);
        if (c == Text::end)
            return {size, false, false};
        if (c == '>')
            return {pos + 1, false, true};
        if (c == '/') {
            const int next = text.peek(pos + 1);
            if (next == '>')
                return {pos + 2, true, true};
            ++pos;
            continue;
        }
        // A name starts with any character, "=" too.
        const int nameStart = pos++;
        while ((c = text.peek(pos)) != Text::end && !isSpace(c) && c != '/' && c != '>' && c != '=')
            ++pos;
        const int nameEnd = pos;
        pos = skipSpace(pos);
        if (text.peek(pos) != '=') {
            found(Attribute{nameStart, nameEnd, -1, -1, 0});
            continue;
        }
        pos = skipSpace(pos + 1);
        c = text.peek(pos);
        if (c == '"' || c == '\'') {
            const int close = text.find(char16_t(c), pos + 1);
            found(Attribute{nameStart, nameEnd, pos + 1, close, char16_t(c)});
            if (close >= size)
                return {size, false, false};
            pos = close + 1;
            continue;
        }
        const int valueStart = pos;
        while ((c = text.peek(pos)) != Text::end && !isSpace(c) && c != '>')
            ++pos;
        found(Attribute{nameStart, nameEnd, valueStart, pos, 0});
    }
}
