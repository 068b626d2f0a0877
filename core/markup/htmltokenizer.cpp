/*
 * Turns page text into tags and marks, one piece after another. read loops over two steps: find
 * looks for the next piece that the current state allows, and take stores it, moves the state on
 * and returns where the search goes on. The state, a gap and the element whose end tag closes it,
 * is what passes from one piece to the next. Reading can therefore start at any place between
 * pieces whose state is known, and can stop early when a Course says the reading from before an
 * edit is met again.
 */
#include "core/markup/htmltokenizer.h"

#include "core/markup/characterreferences.h"

using Markup::Gap;
using Markup::MarkKind;
using Markup::State;
using Markup::Tag;
using Markup::TagKind;

namespace {

// The table of known elements has 140 entries, so an index into it fits the quint8 that a state
// keeps. A table grown past 255 would break that.
constexpr quint8 scriptElement = quint8(HtmlElement::id(u"script"));

bool endsTagName(int c)
{
    // The end of the text counts here, so a loop over a name stops there. A caller that needs a
    // real character after the name has to rule the end out itself, as isEndTagOf does.
    return c == TextParts::end || HtmlTokenizer::isSpace(c) || c == '/' || c == '>';
}

// What a start tag of the element starts, if anything.
Gap gapOpenedBy(quint32 flags)
{
    if (flags & HtmlElement::ScriptData)
        return Gap::ScriptData;
    if (flags & HtmlElement::RawText)
        return Gap::RawText;
    if (flags & HtmlElement::RcData)
        return Gap::RcData;
    if (flags & HtmlElement::PlainText)
        return Gap::PlainText;
    return Gap::Data;
}

} // namespace

State HtmlTokenizer::stateAfter(const Tag &tag)
{
    // An unfinished tag has run to the end of the text, so it opens no raw text, even for script
    // or title.
    if (tag.kind == TagKind::End || tag.has(Markup::TagFlag::Unfinished))
        return {};
    const Gap gap = gapOpenedBy(TagNames::flags(tag.name));
    // The element is kept for a gap that its end tag has to close. Data carries 0, so the state
    // after a b tag and after a p tag is the same.
    return {gap, gap == Gap::Data ? quint8(0) : quint8(tag.name)};
}

int HtmlTokenizer::read(int pos, State state, Output &out, int checkFrom, Course *course)
{
    const int size = text_.size();
    for (;;) {
        // A piece that starts before checkFrom may end past it; the course is then first asked
        // where that piece ends.
        if (course && pos >= checkFrom && course->meets(pos, state))
            return pos;
        // Up to the edit first: past it the old course may be met before the next piece.
        Found found = find(pos, course && pos < checkFrom ? std::min(checkFrom, size) : size, state);
        // Only the shortened limit gives a start below size with no piece, so course is set here.
        // With size 100, checkFrom 40 and no piece starting before 40, the start is 40: the course
        // is asked there, inside a stretch of text, and if it does not meet, the search runs again
        // up to 100.
        if (found.piece == Piece::None && found.start < size) {
            if (course->meets(checkFrom, state))
                return checkFrom;
            found = find(pos, size, state);
        }
        if (found.piece == Piece::None)
            return size;
        pos = take(found, state, out);
    }
}

HtmlTokenizer::Found HtmlTokenizer::find(int from, int limit, State state) const
{
    switch (state.gap) {
    case Gap::Data:
        return findInData(from, limit, state);
    case Gap::RcData:
    case Gap::RawText:
        return findInText(from, limit, state);
    case Gap::ScriptData:
    case Gap::ScriptEscaped:
    case Gap::ScriptDoubleEscaped:
        return findInScript(from, limit, state);
    case Gap::Comment:
        return findInComment(from, limit);
    case Gap::PlainText:
        break;
    }
    // PlainText has no piece that could end it: the rest of the page is its text.
    return Found::nothingBefore(limit);
}

template <typename PieceAt>
HtmlTokenizer::Found HtmlTokenizer::firstPiece(char16_t a, char16_t b, int from, int limit, PieceAt pieceAt) const
{
    for (int pos = from;;) {
        // Equal a and b mean one character to look for, which is how callers switch the second one
        // off. The limit bounds where a piece starts; pieceAt may look at characters past it.
        const int at = a == b ? text_.find(a, pos, limit) : text_.findEither(a, b, pos, limit);
        if (at >= limit)
            return Found::nothingBefore(limit);
        const Found found = pieceAt(at);
        if (found.piece != Piece::None)
            return found;
        // One character on, not past what was looked at: in "<<b>" the first "<" is text and the
        // second starts the tag.
        pos = at + 1;
    }
}

HtmlTokenizer::Found HtmlTokenizer::referenceAt(int amp, State state) const
{
    const int end = CharacterReferences::endOf(text_, amp, false);
    // The state passes through unchanged, so a reference in a title leaves the title open.
    return end > 0 ? Found::markOf(amp, end, MarkKind::Reference, state) : Found::none();
}

HtmlTokenizer::Found HtmlTokenizer::findInData(int from, int limit, State state) const
{
    return firstPiece(u'<', u'&', from, limit, [&](int lt) {
        if (text_.at(lt) == u'&')
            return referenceAt(lt, state);
        const int next = text_.peek(lt + 1);
        if (isAsciiLetter(next))
            return Found::at(lt, Piece::StartTag);
        if (next == '/') {
            const int after = text_.peek(lt + 2);
            if (isAsciiLetter(after))
                return Found::at(lt, Piece::EndTag);
            if (after == '>')
                return Found::at(lt, Piece::EmptyEndTag, lt + 3);
            // "</" before any other character, as in "</3>", is a bogus comment whose text starts
            // after the slash. At the very end of the text it stays text.
            if (after != TextParts::end)
                return Found::at(lt, Piece::Bogus, lt + 2);
        } else if (next == '!') {
            if (text_.peek(lt + 2) == '-' && text_.peek(lt + 3) == '-')
                return Found::at(lt, Piece::Comment);
            if (text_.startsWithCaseBlind(lt + 2, u"doctype"))
                return Found::at(lt, Piece::Doctype);
            return Found::at(lt, Piece::Bogus, lt + 2);
        } else if (next == '?') {
            // The "?" belongs to the comment's text, so that text starts one place earlier than
            // after "<!".
            return Found::at(lt, Piece::Bogus, lt + 1);
        }
        return Found::none();
    });
}

// A character has to follow the name: "</title" at the end of the text is still text, and
// "</titles>" closes no title.
bool HtmlTokenizer::isEndTagOf(int lt, quint8 element) const
{
    const std::u16string_view name = HtmlElement::known[element].name;
    return text_.peek(lt + 1) == '/' && text_.startsWithCaseBlind(lt + 2, name)
        && endsTagName(text_.peek(lt + 2 + int(name.size())))
        && text_.peek(lt + 2 + int(name.size())) != TextParts::end;
}

HtmlTokenizer::Found HtmlTokenizer::findInText(int from, int limit, State state) const
{
    // Without references "<" alone is looked for.
    const char16_t reference = state.gap == Gap::RcData ? u'&' : u'<';
    return firstPiece(u'<', reference, from, limit, [&](int lt) {
        if (text_.at(lt) == u'&')
            return referenceAt(lt, state);
        return isEndTagOf(lt, state.element) ? Found::at(lt, Piece::EndTag) : Found::none();
    });
}

// From the first of two or more dashes: "--->" at 0 skips to the ">" at 3 and gives 4. Unlike in a
// comment, "--!>" ends nothing here.
int HtmlTokenizer::scriptEscapeEnd(int pos) const
{
    if (text_.peek(pos + 1) != '-')
        return -1;
    int end = pos + 2;
    while (text_.peek(end) == '-')
        ++end;
    return text_.peek(end) == '>' ? end + 1 : -1;
}

HtmlTokenizer::Found HtmlTokenizer::findInScript(int from, int limit, State state) const
{
    const State script{Gap::ScriptData, scriptElement};
    const State escaped{Gap::ScriptEscaped, scriptElement};
    const State doubleEscaped{Gap::ScriptDoubleEscaped, scriptElement};
    // Dashes end only an escape.
    const char16_t dash = state.gap == Gap::ScriptData ? u'<' : u'-';
    return firstPiece(u'<', dash, from, limit, [&](int lt) {
        if (text_.at(lt) == u'-') {
            const int end = scriptEscapeEnd(lt);
            return end > 0 ? Found::markOf(lt, end, MarkKind::ScriptEscape, script) : Found::none();
        }
        // Inside a double escape "</script" ends no element, it only leads back to the single
        // escape. This test must come before the one that makes an end tag of it. The mark is 9
        // long: "</script" and the character after it, which isEndTagOf has made sure of.
        if (state.gap == Gap::ScriptDoubleEscaped)
            return isEndTagOf(lt, scriptElement) ? Found::markOf(lt, lt + 9, MarkKind::ScriptEscape, escaped)
                                                 : Found::none();
        if (isEndTagOf(lt, scriptElement))
            return Found::at(lt, Piece::EndTag);
        if (state.gap == Gap::ScriptEscaped) {
            // "<script" needs a character after it that ends the name, and the mark takes that in:
            // 7 and 1 make the 8.
            const bool opens = text_.startsWithCaseBlind(lt + 1, u"script") && text_.peek(lt + 7) != TextParts::end
                && endsTagName(text_.peek(lt + 7));
            return opens ? Found::markOf(lt, lt + 8, MarkKind::ScriptEscape, doubleEscaped) : Found::none();
        }
        // ScriptData alone gets this far; both escaped states have returned above.
        if (text_.peek(lt + 1) == '!' && text_.peek(lt + 2) == '-' && text_.peek(lt + 3) == '-') {
            // "<!--" with only dashes up to a ">" opens and closes at once.
            int end = lt + 4;
            while (text_.peek(end) == '-')
                ++end;
            // "<!--->" stays script data with no mark. For "<!--- x" the mark covers all three
            // dashes, so they are not looked at again as the start of an end.
            if (text_.peek(end) != '>')
                return Found::markOf(lt, end, MarkKind::ScriptEscape, escaped);
        }
        return Found::none();
    });
}

HtmlTokenizer::Found HtmlTokenizer::findInComment(int from, int limit) const
{
    return firstPiece(u'-', u'-', from, limit, [&](int dash) {
        if (text_.peek(dash + 1) == '-') {
            // The two dashes must stand right before the ">". In "--->" the first dash fails, and
            // the close is found from the second.
            const int after = text_.peek(dash + 2);
            if (after == '>')
                return Found::markOf(dash, dash + 3, MarkKind::CommentClose, {});
            if (after == '!' && text_.peek(dash + 3) == '>')
                return Found::markOf(dash, dash + 4, MarkKind::CommentClose, {});
        }
        return Found::none();
    });
}

int HtmlTokenizer::take(const Found &found, State &state, Output &out)
{
    const int size = text_.size();
    const auto mark = [&](int end, MarkKind kind, State after) {
        out.marks.push_back({found.start, end, kind, after});
        // The state goes into the mark as well as to the caller, so it can be read off the mark
        // later.
        state = after;
        return end;
    };
    switch (found.piece) {
    case Piece::StartTag:
        return takeTag(found.start, TagKind::Start, state, out);
    case Piece::EndTag:
        return takeTag(found.start, TagKind::End, state, out);
    case Piece::Comment: {
        // "<!-->" and "<!--->" end where they start.
        const int after = text_.peek(found.start + 4);
        if (after == '>')
            return mark(found.start + 5, MarkKind::Comment, {});
        if (after == '-' && text_.peek(found.start + 5) == '>')
            return mark(found.start + 6, MarkKind::Comment, {});
        // The mark covers the four opening characters; the close gets a mark of its own. A comment
        // never closed leaves just this one, and its text runs to the end.
        return mark(found.start + 4, MarkKind::CommentOpen, {Gap::Comment, 0});
    }
    case Piece::Doctype: {
        // "<!doctype" is 9 long. The next ">" ends it, even one between quotes; without one it
        // takes the rest of the text.
        const int close = text_.find(u'>', found.start + 9);
        return mark(close < size ? close + 1 : size, MarkKind::Doctype, {});
    }
    case Piece::Bogus: {
        // A ">" right where the comment's text starts ends it, so "<!>" is a whole bogus comment
        // of 3 characters.
        const int close = text_.find(u'>', found.end);
        return mark(close < size ? close + 1 : size, MarkKind::BogusComment, {});
    }
    case Piece::EmptyEndTag:
        return mark(found.end, MarkKind::EmptyEndTag, {});
    case Piece::Mark:
        return mark(found.end, found.mark, found.after);
    case Piece::None:
        break;
    }
    return size;
}

template <typename Text>
HtmlTokenizer::TagEnd HtmlTokenizer::readTag(const Text &text, Tag &tag)
{
    int pos = tag.nameStart();
    while (!endsTagName(text.peek(pos)))
        ++pos;
    tag.nameEnd = pos;
    // Attributes are read just to find the tag's end, since a quoted value may hold ">"; none is
    // kept.
    return readTagRest(text, pos, [](const Attribute &) {});
}

int HtmlTokenizer::takeTag(int start, TagKind kind, State &state, Output &out)
{
    Tag tag;
    tag.start = start;
    tag.kind = kind;
    // Mostly the tag lies in one part of the text, read straight.
    const TextRun run = text_.runAt(tag.nameStart());
    TagEnd end = readTag(run, tag);
    // The run may have cut the tag short, so it is read again from its name over the whole text,
    // which sets nameEnd anew. If the run already reaches the end of the text, a second reading
    // would find nothing more.
    if (!end.finished && run.size() < text_.size())
        end = readTag(text_, tag);
    // The name may lie wholly in the run even when the tag does not; it is then looked up in
    // place, without copying it out of the text.
    tag.name = tag.nameEnd <= run.size() ? names_.idOf(run.view(tag.nameStart(), tag.nameEnd))
                                         : names_.idOf(text_.mid(tag.nameStart(), tag.nameEnd - tag.nameStart()));
    tag.end = end.end;
    if (end.selfClosing)
        tag.flags |= Markup::TagFlag::SelfClosing;
    if (!end.finished)
        tag.flags |= Markup::TagFlag::Unfinished;
    out.tags.push_back(tag);
    state = stateAfter(tag);
    return tag.end;
}
