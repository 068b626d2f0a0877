/*
 * Keeps two ordered lists, tags and marks, in step with a text and answers questions about places
 * in it; the stretches between their entries are not stored but read from the state the entry
 * before them left. A full read fills both lists, while an edit is read again from a little before
 * it until Course finds the old reading, and the new entries then replace the old ones of that
 * stretch. Either way the new tags pass through ElementStructure, and the element queries rely on
 * the partner distances and flags in the tags. Positions are those of the text last read, so each
 * edit must be followed in turn.
 */
#include "core/markup/markupmodel.h"

#include "core/markup/elementstructure.h"

#include <algorithm>

using Markup::Gap;
using Markup::Mark;
using Markup::MarkKind;
using Markup::State;
using Markup::Tag;
using Markup::TagKind;
namespace TagFlag = Markup::TagFlag;

namespace {

// How far before an edit reading starts again: beyond the longest stretch
// the tokenizer looks at past a piece it ends (a named reference).
constexpr int lookBehind = 40;

} // namespace

// Tells the tokenizer where it is back at a place between pieces that the
// old reading had, in the same state.
class MarkupModel::Course : public HtmlTokenizer::Course
{
public:
    Course(const MarkupModel &model, int delta) : model_(model), delta_(delta), tag_(model.tags_, 0), mark_(model.marks_, 0) {}

    // The cursors only step forward, so the places asked about must not go backwards from call to
    // call.
    bool meets(int pos, State state) override
    {
        // With 2 characters replaced by 5, delta is 3 and the new position 120 was 117 before.
        // This holds only from the end of the edit on.
        const int old = pos - delta_;
        if (!started_) {
            tag_.seek(model_.tags_.firstEndingAfter(old));
            mark_.seek(model_.marks_.firstEndingAfter(old));
            started_ = true;
        }
        while (tag_.valid() && tag_.get().end <= old)
            tag_.next();
        while (mark_.valid() && mark_.get().end <= old)
            mark_.next();
        // A place inside an old tag or mark is no boundary of the old reading, so it cannot be
        // joined there whatever the state.
        if ((tag_.valid() && tag_.get().start < old) || (mark_.valid() && mark_.get().start < old))
            return false;
        // The position alone is not enough: after a newly typed "<!--" the same characters read as
        // a comment, so the old entries behind may be kept only if the state agrees too.
        return model_.stateBefore(tag_.index(), mark_.index()) == state;
    }

private:
    const MarkupModel &model_;
    int delta_;
    bool started_ = false;
    ChunkedList<Tag>::Cursor tag_;
    ChunkedList<Mark>::Cursor mark_;
};

State MarkupModel::stateBefore(int tagIndex, int markIndex) const
{
    // Both indices may be one past the last entry, as only the entry before each is looked at; -1
    // stands for none.
    const int tagEnd = tagIndex > 0 ? tags_.at(tagIndex - 1).end : -1;
    const int markEnd = markIndex > 0 ? marks_.at(markIndex - 1).end : -1;
    if (tagEnd < 0 && markEnd < 0)
        return {};
    // Tags and marks do not overlap, so the later end belongs to the piece directly before the
    // place.
    if (tagEnd > markEnd)
        return HtmlTokenizer::stateAfter(tags_.fields(tagIndex - 1));
    return marks_.fields(markIndex - 1).after;
}

// Reading can start only where a piece starts or between pieces. For a pos of 50 inside a tag that
// spans 44 to 60 it starts at 44, with the state from before that tag.
MarkupModel::Restart MarkupModel::restartBefore(int pos) const
{
    const int tag = tags_.firstEndingAfter(pos);
    const int mark = marks_.firstEndingAfter(pos);
    if (tag < tags_.size()) {
        const int start = tags_.at(tag).start;
        if (start < pos)
            return {start, stateBefore(tag, marks_.firstEndingAfter(start))};
    }
    if (mark < marks_.size()) {
        const int start = marks_.at(mark).start;
        if (start < pos)
            return {start, stateBefore(tags_.firstEndingAfter(start), mark)};
    }
    // No piece spans pos, so reading can start right there; inside a comment or a script the state
    // says so.
    return {pos, stateBefore(tag, mark)};
}

void MarkupModel::read(const TextParts &text)
{
    // The old tags must be gone before the structure is worked out, or it would be joined to them.
    // The names stay, so numbers already given keep their meaning.
    tags_.assign({});
    marks_.assign({});
    HtmlTokenizer::Output out;
    HtmlTokenizer(text, names_).read(0, {}, out);
    ElementStructure::follow(tags_, 0, 0, out.tags);
    tags_.assign(std::move(out.tags));
    marks_.assign(std::move(out.marks));
    length_ = text.size();
}

MarkupModel::Change MarkupModel::followEdit(const TextParts &text, int pos, int removed, int added)
{
    const int delta = added - removed;
    // An edit at 100 is read from 60, or from the start of the piece that holds 60; one at 10 is
    // read from 0.
    const Restart restart = restartBefore(std::max(0, pos - lookBehind));
    Course course(*this, delta);
    HtmlTokenizer::Output out;
    const int stop = HtmlTokenizer(text, names_).read(restart.pos, restart.state, out, pos + added, &course);
    const int oldStop = stop - delta;
    // The old entries that start in [restart.pos, oldStop) give way. Both bounds are old
    // positions: before the edit old and new agree, and behind it delta is taken off.
    const int firstTag = tags_.firstStartingFrom(restart.pos);
    const int lastTag = tags_.firstStartingFrom(oldStop);
    const int firstMark = marks_.firstStartingFrom(restart.pos);
    const int lastMark = marks_.firstStartingFrom(oldStop);
    // This compares with the old tags, so it has to come before they are replaced.
    const auto [elementsFrom, elementsTo] = ElementStructure::follow(tags_, firstTag, lastTag, out.tags);
    // The number of added tags is taken here, before the list is moved away.
    const Change change{restart.pos, stop, firstTag, lastTag - firstTag, int(out.tags.size()), elementsFrom, elementsTo};
    tags_.replace(firstTag, lastTag, std::move(out.tags), delta);
    marks_.replace(firstMark, lastMark, std::move(out.marks), delta);
    length_ = text.size();
    return change;
}

int MarkupModel::tagAt(int pos) const
{
    // The first tag that ends after pos is the only one that can hold it. A tag from 10 to 13
    // holds 10, 11 and 12, but not 13.
    const int index = tags_.firstEndingAfter(pos);
    return index < tags_.size() && tags_.at(index).start <= pos ? index : -1;
}

std::pair<int, int> MarkupModel::tagsIn(int from, int to) const
{
    return {tags_.firstEndingAfter(from), tags_.firstStartingFrom(to)};
}

std::vector<HtmlTokenizer::Attribute> MarkupModel::attributes(const TextParts &text, int tag) const
{
    std::vector<HtmlTokenizer::Attribute> found;
    // Attributes are not stored in the tags, so the text must be the one the positions belong to.
    HtmlTokenizer::readTagRest(text, tags_.at(tag).nameEnd,
                               [&](const HtmlTokenizer::Attribute &attribute) { found.push_back(attribute); });
    return found;
}

std::vector<MarkupModel::Piece> MarkupModel::pieces(int from, int to) const
{
    std::vector<Piece> out;
    ChunkedList<Tag>::Cursor tag(tags_, tags_.firstEndingAfter(from));
    ChunkedList<Mark>::Cursor mark(marks_, marks_.firstEndingAfter(from));
    // A comment is one piece from its start.
    if (mark.index() > 0 && marks_.fields(mark.index() - 1).kind == MarkKind::CommentOpen)
        mark.previous();
    State state = stateBefore(tag.index(), mark.index());
    // Starts at the end of the last piece before from, so the first stretch comes out whole and
    // not cut at from.
    int pos = std::max(tag.index() > 0 ? tags_.at(tag.index() - 1).end : 0,
                       mark.index() > 0 ? marks_.at(mark.index() - 1).end : 0);
    // Text split only by the places where a script's reading changes is joined again, so "a<!--b"
    // in a script is one piece. Tags, comments and references stay apart even when they touch.
    const auto add = [&](Piece piece) {
        if (!out.empty() && out.back().end == piece.start && out.back().kind == piece.kind
            && out.back().element == piece.element && (piece.kind == Kind::Text || piece.kind == Kind::RawText))
            out.back().end = piece.end;
        else
            out.push_back(piece);
    };
    const auto gapPiece = [&](int start, int end) {
        if (state.gap == Gap::Data)
            return Piece{Kind::Text, start, end};
        if (state.gap == Gap::RcData)
            return Piece{Kind::Text, start, end, -1, state.element};
        if (state.gap == Gap::Comment)
            return Piece{Kind::Comment, start, end};
        return Piece{Kind::RawText, start, end, -1, state.element};
    };
    // The second condition gives at least one piece for an empty range, as long as from is before
    // the end of the text.
    while (pos < length_ && (pos < to || out.empty())) {
        const int tagStart = tag.valid() ? tag.get().start : length_;
        const int markStart = mark.valid() ? mark.get().start : length_;
        const int next = std::min(tagStart, markStart);
        if (pos < next) {
            // Having stepped back to a comment's opening, the text before that comment ends before
            // from and is left out.
            if (next > from)
                add(gapPiece(pos, next));
            pos = next;
            continue;
        }
        if (tagStart == pos) {
            const Tag t = tag.get();
            add({t.kind == TagKind::Start ? Kind::StartTag : Kind::EndTag, t.start, t.end, tag.index()});
            state = HtmlTokenizer::stateAfter(t);
            pos = t.end;
            tag.next();
            continue;
        }
        const Mark m = mark.get();
        mark.next();
        state = m.after;
        pos = m.end;
        switch (m.kind) {
        case MarkKind::CommentOpen:
            if (mark.valid() && mark.get().kind == MarkKind::CommentClose) {
                pos = mark.get().end;
                state = mark.get().after;
                mark.next();
            } else {
                // A comment that is never closed takes the rest of the text, which also ends the
                // loop.
                pos = length_;
            }
            add({Kind::Comment, m.start, pos});
            break;
        case MarkKind::Comment:
        case MarkKind::CommentClose:
            add({Kind::Comment, m.start, m.end});
            break;
        case MarkKind::BogusComment:
        case MarkKind::EmptyEndTag:
            add({Kind::BogusComment, m.start, m.end});
            break;
        case MarkKind::Doctype:
            add({Kind::Doctype, m.start, m.end});
            break;
        case MarkKind::Reference:
            add({Kind::Reference, m.start, m.end});
            break;
        case MarkKind::ScriptEscape:
            add({Kind::RawText, m.start, m.end, -1, m.after.element});
            break;
        }
    }
    return out;
}

MarkupModel::Piece MarkupModel::pieceAt(int pos) const
{
    const std::vector<Piece> found = pieces(pos, pos + 1);
    for (const Piece &piece : found) {
        if (piece.start <= pos && pos < piece.end)
            return piece;
    }
    // At or past the end no piece holds pos, so the answer is an empty text piece there.
    return {Kind::Text, length_, length_};
}

int MarkupModel::partner(int tag) const
{
    const Tag &t = tags_.fields(tag);
    // A start tag also has a partner when some other tag closed it. Start tag 3 with partner 2 but
    // without ClosedByEnd gives -1 here, while element() names tag 5 as its closer.
    if (t.partner == 0 || (t.kind == TagKind::Start && !t.has(TagFlag::ClosedByEnd)))
        return -1;
    return tag + t.partner;
}

MarkupModel::Element MarkupModel::element(int startTag) const
{
    const Tag t = tags_.at(startTag);
    Element element;
    element.startTag = startTag;
    element.isVoid = !t.has(TagFlag::Pushes);
    element.unclosed = t.has(TagFlag::Unclosed);
    if (element.isVoid) {
        element.end = t.end;
        return element;
    }
    // Nothing closed it, so it runs to the end of the text and closer stays -1.
    if (t.partner == 0) {
        element.end = length_;
        return element;
    }
    element.closer = startTag + t.partner;
    const Tag closer = tags_.at(element.closer);
    if (t.has(TagFlag::ClosedByEnd)) {
        element.endTag = element.closer;
        element.end = closer.end;
    } else {
        // The closing tag is not part of this element, which ends where that tag starts.
        element.end = closer.start;
    }
    return element;
}

int MarkupModel::elementAt(int pos) const
{
    const int last = tags_.firstEndingAfter(pos);
    if (last < tags_.size()) {
        const Tag &t = tags_.fields(last);
        const bool holds = tags_.at(last).start <= pos;
        if (holds && t.kind == TagKind::Start && !t.has(TagFlag::Unfinished))
            return last;
        // An end tag's partner is negative: end tag 7 with partner -4 belongs to start tag 3.
        if (holds && t.kind == TagKind::End && t.partner != 0)
            return last + t.partner;
        // A stray end tag or an unfinished start tag has no element to give, so the one open
        // around it is taken.
        if (holds)
            return ElementStructure::innermostOpenAfter(tags_, last);
    }
    return ElementStructure::innermostOpenAfter(tags_, last - 1);
}

int MarkupModel::parentOf(int startTag) const
{
    return ElementStructure::parentOf(tags_, startTag);
}

int MarkupModel::openElementAt(int pos) const
{
    // Only tags that end at or before pos count. Inside "</b>" the b is therefore still open, and
    // right after "<b>" it already is.
    return ElementStructure::innermostOpenAfter(tags_, tags_.firstEndingAfter(pos) - 1);
}

std::vector<MarkupModel::Mistake> MarkupModel::mistakesIn(int from, int to) const
{
    std::vector<Mistake> found;
    const auto [first, last] = tagsIn(from, to);
    for (ChunkedList<Tag>::Cursor tag(tags_, first); tag.index() < last; tag.next()) {
        // A tag is listed once at most, under the first of these flags it has.
        const quint8 flags = tag.fields().flags;
        if (flags & TagFlag::Unclosed)
            found.push_back({tag.index(), Mistake::Kind::Unclosed});
        else if (flags & TagFlag::Stray)
            found.push_back({tag.index(), Mistake::Kind::ClosesNothing});
        else if (flags & TagFlag::OtherName)
            found.push_back({tag.index(), Mistake::Kind::ClosesOther});
    }
    return found;
}
