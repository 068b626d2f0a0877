#include "core/markup/htmltokenizer.h"

#include "core/markup/characterreferences.h"

using Markup::Gap;
using Markup::MarkKind;
using Markup::State;
using Markup::Tag;
using Markup::TagKind;

namespace {

constexpr quint8 scriptElement = quint8(HtmlElement::id(u"script"));

bool endsTagName(int c)
{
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
    if (tag.kind == TagKind::End || tag.has(Markup::TagFlag::Unfinished))
        return {};
    const Gap gap = gapOpenedBy(TagNames::flags(tag.name));
    return {gap, gap == Gap::Data || gap == Gap::PlainText ? quint8(0) : quint8(tag.name)};
}

int HtmlTokenizer::nextOf(char16_t c, int from, int &cached) const
{
    if (cached < from)
        cached = text_.find(c, from);
    return cached;
}

int HtmlTokenizer::read(int pos, State state, Output &out, int checkFrom, Course *course)
{
    nextLt_ = nextAmp_ = nextDash_ = -1;
    const int size = text_.size();
    for (;;) {
        if (course && pos >= checkFrom && course->meets(pos, state))
            return pos;
        const Found found = find(pos, state);
        if (course && pos < checkFrom && checkFrom <= found.start && course->meets(checkFrom, state))
            return checkFrom;
        if (found.piece == Piece::None)
            return size;
        pos = take(found, state, out);
    }
}

HtmlTokenizer::Found HtmlTokenizer::find(int from, State state)
{
    switch (state.gap) {
    case Gap::Data:
        return findInData(from, state);
    case Gap::RcData:
    case Gap::RawText:
        return findInText(from, state);
    case Gap::ScriptData:
    case Gap::ScriptEscaped:
    case Gap::ScriptDoubleEscaped:
        return findInScript(from, state);
    case Gap::Comment:
        return findInComment(from);
    case Gap::PlainText:
        break;
    }
    return Found::nothingBefore(text_.size());
}

HtmlTokenizer::Found HtmlTokenizer::findInData(int from, State state)
{
    for (int pos = from;;) {
        const int lt = nextOf(u'<', pos, nextLt_);
        const int amp = nextOf(u'&', pos, nextAmp_);
        if (amp < lt) {
            const int end = CharacterReferences::endOf(text_, amp, false);
            if (end > 0)
                return Found::markOf(amp, end, MarkKind::Reference, state);
            pos = amp + 1;
            continue;
        }
        if (lt >= text_.size())
            return Found::nothingBefore(lt);
        const int next = text_.peek(lt + 1);
        if (isAsciiLetter(next))
            return Found::at(lt, Piece::StartTag);
        if (next == '/') {
            const int after = text_.peek(lt + 2);
            if (isAsciiLetter(after))
                return Found::at(lt, Piece::EndTag);
            if (after == '>')
                return Found::at(lt, Piece::EmptyEndTag, lt + 3);
            if (after != TextParts::end)
                return Found::at(lt, Piece::Bogus, lt + 2);
        } else if (next == '!') {
            if (text_.peek(lt + 2) == '-' && text_.peek(lt + 3) == '-')
                return Found::at(lt, Piece::Comment);
            if (text_.startsWithCaseBlind(lt + 2, u"doctype"))
                return Found::at(lt, Piece::Doctype);
            return Found::at(lt, Piece::Bogus, lt + 2);
        } else if (next == '?') {
            return Found::at(lt, Piece::Bogus, lt + 1);
        }
        pos = lt + 1;
    }
}

bool HtmlTokenizer::isEndTagOf(int lt, quint8 element) const
{
    const std::u16string_view name = HtmlElement::known[element].name;
    return text_.peek(lt + 1) == '/' && text_.startsWithCaseBlind(lt + 2, name)
        && endsTagName(text_.peek(lt + 2 + int(name.size())))
        && text_.peek(lt + 2 + int(name.size())) != TextParts::end;
}

HtmlTokenizer::Found HtmlTokenizer::findInText(int from, State state)
{
    const bool references = state.gap == Gap::RcData;
    for (int pos = from;;) {
        const int lt = nextOf(u'<', pos, nextLt_);
        const int amp = references ? nextOf(u'&', pos, nextAmp_) : text_.size();
        if (amp < lt) {
            const int end = CharacterReferences::endOf(text_, amp, false);
            if (end > 0)
                return Found::markOf(amp, end, MarkKind::Reference, state);
            pos = amp + 1;
            continue;
        }
        if (lt >= text_.size())
            return Found::nothingBefore(lt);
        if (isEndTagOf(lt, state.element))
            return Found::at(lt, Piece::EndTag);
        pos = lt + 1;
    }
}

int HtmlTokenizer::scriptEscapeEnd(int pos) const
{
    if (text_.peek(pos + 1) != '-')
        return -1;
    int end = pos + 2;
    while (text_.peek(end) == '-')
        ++end;
    return text_.peek(end) == '>' ? end + 1 : -1;
}

HtmlTokenizer::Found HtmlTokenizer::findInScript(int from, State state)
{
    const State script{Gap::ScriptData, scriptElement};
    const State escaped{Gap::ScriptEscaped, scriptElement};
    const State doubleEscaped{Gap::ScriptDoubleEscaped, scriptElement};
    const bool isEscaped = state.gap != Gap::ScriptData;
    for (int pos = from;;) {
        const int lt = nextOf(u'<', pos, nextLt_);
        const int dash = isEscaped ? nextOf(u'-', pos, nextDash_) : text_.size();
        if (dash < lt) {
            const int end = scriptEscapeEnd(dash);
            if (end > 0)
                return Found::markOf(dash, end, MarkKind::ScriptEscape, script);
            pos = dash + 1;
            continue;
        }
        if (lt >= text_.size())
            return Found::nothingBefore(lt);
        if (state.gap == Gap::ScriptDoubleEscaped) {
            if (isEndTagOf(lt, scriptElement))
                return Found::markOf(lt, lt + 9, MarkKind::ScriptEscape, escaped);
        } else if (isEndTagOf(lt, scriptElement)) {
            return Found::at(lt, Piece::EndTag);
        } else if (state.gap == Gap::ScriptEscaped) {
            if (text_.startsWithCaseBlind(lt + 1, u"script") && text_.peek(lt + 7) != TextParts::end
                && endsTagName(text_.peek(lt + 7)))
                return Found::markOf(lt, lt + 8, MarkKind::ScriptEscape, doubleEscaped);
        } else if (text_.peek(lt + 1) == '!' && text_.peek(lt + 2) == '-' && text_.peek(lt + 3) == '-') {
            // "<!--" with only dashes up to a ">" opens and closes at once.
            int end = lt + 4;
            while (text_.peek(end) == '-')
                ++end;
            if (text_.peek(end) != '>')
                return Found::markOf(lt, end, MarkKind::ScriptEscape, escaped);
            pos = end + 1;
            continue;
        }
        pos = lt + 1;
    }
}

HtmlTokenizer::Found HtmlTokenizer::findInComment(int from)
{
    for (int pos = from;;) {
        const int dash = nextOf(u'-', pos, nextDash_);
        if (dash >= text_.size())
            return Found::nothingBefore(dash);
        if (text_.peek(dash + 1) == '-') {
            const int after = text_.peek(dash + 2);
            if (after == '>')
                return Found::markOf(dash, dash + 3, MarkKind::CommentClose, {});
            if (after == '!' && text_.peek(dash + 3) == '>')
                return Found::markOf(dash, dash + 4, MarkKind::CommentClose, {});
        }
        pos = dash + 1;
    }
}

int HtmlTokenizer::take(const Found &found, State &state, Output &out)
{
    const int size = text_.size();
    const auto mark = [&](int end, MarkKind kind, State after) {
        out.marks.push_back({found.start, end, kind, after});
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
        return mark(found.start + 4, MarkKind::CommentOpen, {Gap::Comment, 0});
    }
    case Piece::Doctype: {
        const int close = text_.find(u'>', found.start + 9);
        return mark(close < size ? close + 1 : size, MarkKind::Doctype, {});
    }
    case Piece::Bogus: {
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

int HtmlTokenizer::takeTag(int start, TagKind kind, State &state, Output &out)
{
    Tag tag;
    tag.start = start;
    tag.kind = kind;
    int pos = tag.nameStart();
    while (!endsTagName(text_.peek(pos)))
        ++pos;
    tag.nameEnd = pos;
    tag.name = names_.idOf(text_, tag.nameStart(), pos);
    const TagEnd end = readTagRest(text_, pos, [](const Attribute &) {});
    tag.end = end.end;
    if (end.selfClosing)
        tag.flags |= Markup::TagFlag::SelfClosing;
    if (!end.finished)
        tag.flags |= Markup::TagFlag::Unfinished;
    out.tags.push_back(tag);
    state = stateAfter(tag);
    return tag.end;
}
