#include "core/markup/elementstructure.h"

#include "core/markup/tagnames.h"

#include <algorithm>
#include <climits>
#include <optional>

using Markup::Tag;
using Markup::TagKind;
namespace TagFlag = Markup::TagFlag;
using HtmlElement::Closes;

namespace ElementStructure {

namespace {

constexpr quint32 idOf(std::u16string_view name)
{
    return HtmlElement::id(name);
}

constexpr quint32 p = idOf(u"p"), li = idOf(u"li"), dd = idOf(u"dd"), dt = idOf(u"dt"), td = idOf(u"td"),
                  th = idOf(u"th"), tr = idOf(u"tr"), tbody = idOf(u"tbody"), thead = idOf(u"thead"),
                  tfoot = idOf(u"tfoot"), option = idOf(u"option"), optgroup = idOf(u"optgroup"),
                  rb = idOf(u"rb"), rt = idOf(u"rt"), rp = idOf(u"rp"), rtc = idOf(u"rtc"), head = idOf(u"head"),
                  colgroup = idOf(u"colgroup"), col = idOf(u"col"), address = idOf(u"address"),
                  div = idOf(u"div");

bool structurallySame(const Tag &a, const Tag &b)
{
    const quint8 mask = TagFlag::Unfinished;
    return a.kind == b.kind && a.name == b.name && (a.flags & mask) == (b.flags & mask);
}

void copyStructure(Tag &to, const Tag &from)
{
    to.partner = from.partner;
    to.low = from.low;
    to.flags = quint8((to.flags & ~TagFlag::structural) | (from.flags & TagFlag::structural));
}

bool has(quint32 name, quint32 flag)
{
    return (TagNames::flags(name) & flag) != 0;
}

struct Open {
    int index;
    quint32 name;
    qint32 low;
    int closer = -1; // old stacks: the tag that closed it, -1 for the end of the text
    quint8 flags = 0;
};

std::vector<Open> openAfter(const Tags &tags, int tag)
{
    std::vector<Open> stack;
    for (int open = innermostOpenAfter(tags, tag); open >= 0; open = parentOf(tags, open)) {
        const Tag &t = tags.fields(open);
        stack.push_back({open, t.name, t.low, t.partner != 0 ? open + t.partner : -1, t.flags});
    }
    std::reverse(stack.begin(), stack.end());
    return stack;
}

// Where the results go, by the new index of a tag: into the fresh tags, or
// into the old ones still in the list. An old tag gets its result only
// after the old results were read from it. Keeps the first and last tag
// whose element or end tag came out otherwise than before.
class Results
{
public:
    Results(Tags &tags, RecordBlocks<Tag> &fresh, int first, int last)
        : tags_(tags), fresh_(fresh), first_(first), last_(last), shift_(int(fresh.size()) - (last - first))
    {
    }
    void put(int index, qint32 partner, qint32 low, quint8 flags)
    {
        const int slot = index - first_;
        const bool isFresh = slot >= 0 && slot < int(fresh_.size());
        Tag &tag = isFresh ? fresh_[std::size_t(slot)] : tags_.fields(slot < 0 ? index : index - shift_, hint_);
        if (isFresh || !same(tag, slot < 0 ? index : index - shift_, index, partner, low, flags))
            changedAt(index);
        tag.partner = partner;
        tag.low = low;
        tag.flags = quint8((tag.flags & ~TagFlag::structural) | flags);
    }
    void changedAt(int index)
    {
        changedFrom_ = std::min(changedFrom_, index);
        changedTo_ = std::max(changedTo_, index + 1);
    }
    // The tags whose results changed, [from, to) of their new indices.
    std::pair<int, int> changed() const
    {
        return changedFrom_ < changedTo_ ? std::pair{changedFrom_, changedTo_} : std::pair{0, 0};
    }

private:
    // Whether an old tag had these results; partner is by the new indices.
    bool same(const Tag &tag, int oldIndex, int index, qint32 partner, qint32 low, quint8 flags) const
    {
        if ((tag.partner == 0) != (partner == 0) || tag.low != low || (tag.flags & TagFlag::structural) != flags)
            return false;
        if (partner == 0)
            return true;
        const int oldTarget = oldIndex + tag.partner;
        if (oldTarget >= first_ && oldTarget < last_)
            return false;
        return (oldTarget < first_ ? oldTarget : oldTarget + shift_) == index + partner;
    }

    Tags &tags_;
    RecordBlocks<Tag> &fresh_;
    int first_;
    int last_;
    int shift_;
    std::size_t hint_ = 0;
    int changedFrom_ = INT_MAX;
    int changedTo_ = INT_MIN;
};

// One pass over the tags from a place whose open elements are known.
class Pass
{
public:
    Pass(std::vector<Open> stack, Results &results) : stack_(std::move(stack)), results_(results) {}

    void take(int index, const Tag &tag);
    // The elements still open at the end of the text.
    void finish();
    // Hands on to the old results where the open elements have the names
    // the old pass had open (old): each open element takes the end of the
    // old one at its level; old indices are shift less than new ones.
    void join(const std::vector<Open> &old, int shift, const Tags &tags);
    // An open element takes the end the old one took.
    void handOn(const Open &fresh, const Open &before, int shift);
    qint32 depth() const { return qint32(stack_.size()); }
    qint32 lastLow() const { return lastLow_; }
    const std::vector<Open> &stack() const { return stack_; }
    void setStack(std::vector<Open> stack) { stack_ = std::move(stack); }

private:
    void close(std::size_t level, int closer, bool byEndTag);
    // The level of the nearest open element the test picks before one that
    // bounds the search, or -1.
    template <typename Picks, typename Bounds>
    int nearest(Picks picks, Bounds bounds) const
    {
        for (std::size_t k = stack_.size(); k-- > 0;) {
            if (picks(stack_[k].name))
                return int(k);
            if (bounds(stack_[k].name))
                return -1;
        }
        return -1;
    }
    // The level of the open element an end tag of the name closes, or -1.
    int openedBy(quint32 name) const;
    int inScope(quint32 name, quint32 boundFlags) const
    {
        return nearest([name](quint32 n) { return n == name; }, [boundFlags](quint32 n) { return has(n, boundFlags); });
    }
    bool topIs(quint32 name) const { return !stack_.empty() && stack_.back().name == name; }
    void closeImplied(int index, quint32 name);

    std::vector<Open> stack_;
    Results &results_;
    qint32 lastLow_ = 0;
};

void Pass::close(std::size_t level, int closer, bool byEndTag)
{
    while (stack_.size() > level) {
        const Open &open = stack_.back();
        const bool byItsEnd = byEndTag && stack_.size() == level + 1;
        quint8 flags = TagFlag::Pushes;
        if (byItsEnd)
            flags |= TagFlag::ClosedByEnd;
        else if (!has(open.name, HtmlElement::OptionalEnd))
            flags |= TagFlag::Unclosed;
        results_.put(open.index, closer - open.index, open.low, flags);
        stack_.pop_back();
    }
}

void Pass::closeImplied(int index, quint32 name)
{
    using namespace HtmlElement;
    const quint32 flags = TagNames::flags(name);
    const auto closeLevel = [&](int level) {
        if (level >= 0)
            close(std::size_t(level), index, false);
    };
    const auto closeTopWhile = [&](auto picks) {
        while (!stack_.empty() && picks(stack_.back().name))
            close(stack_.size() - 1, index, false);
    };
    const auto tableScope = [](quint32 n) { return has(n, TableScopeBound); };
    if (topIs(colgroup) && name != col)
        closeLevel(int(stack_.size()) - 1);
    if (topIs(head) && !(flags & InHead))
        closeLevel(int(stack_.size()) - 1);
    switch (TagNames::closes(name)) {
    case Closes::ListItem:
    case Closes::DefinitionItem: {
        const bool listItem = TagNames::closes(name) == Closes::ListItem;
        closeLevel(nearest(
            [listItem](quint32 n) { return listItem ? n == li : n == dd || n == dt; },
            [](quint32 n) { return has(n, Special) && n != address && n != div && n != p; }));
        break;
    }
    case Closes::Cell:
        closeLevel(nearest([](quint32 n) { return n == td || n == th; }, tableScope));
        break;
    case Closes::Row:
    case Closes::Section: {
        const bool section = TagNames::closes(name) == Closes::Section;
        int level = section ? nearest([](quint32 n) { return n == tbody || n == thead || n == tfoot; }, tableScope) : -1;
        if (level < 0)
            level = nearest([](quint32 n) { return n == tr; }, tableScope);
        if (level < 0)
            level = nearest([](quint32 n) { return n == td || n == th; }, tableScope);
        closeLevel(level);
        break;
    }
    case Closes::Option:
        closeTopWhile([](quint32 n) { return n == option; });
        break;
    case Closes::OptionGroup:
        closeTopWhile([](quint32 n) { return n == option; });
        closeTopWhile([](quint32 n) { return n == optgroup; });
        break;
    case Closes::RubyBase:
        closeTopWhile([](quint32 n) { return n == rb || n == rt || n == rp || n == rtc; });
        break;
    case Closes::RubyText:
        closeTopWhile([](quint32 n) { return n == rb || n == rt || n == rp; });
        break;
    case Closes::Same:
        closeLevel(inScope(name, ScopeBound));
        break;
    case Closes::Head:
        closeLevel(inScope(head, ScopeBound));
        break;
    case Closes::Nothing:
        break;
    }
    if (flags & ClosesParagraph)
        closeLevel(inScope(p, ScopeBound | ButtonScopeBound));
    if ((flags & Heading) && !stack_.empty() && has(stack_.back().name, Heading))
        closeLevel(int(stack_.size()) - 1);
}

int Pass::openedBy(quint32 name) const
{
    using namespace HtmlElement;
    const quint32 flags = TagNames::flags(name);
    if (flags & TablePart)
        return inScope(name, TableScopeBound);
    // The end tag of any heading closes any open heading.
    if (flags & Heading)
        return nearest([](quint32 n) { return has(n, Heading); }, [](quint32 n) { return has(n, ScopeBound); });
    if (flags & (Special | Formatting)) {
        quint32 bounds = ScopeBound;
        if (name == li)
            bounds |= ListScopeBound;
        else if (name == p)
            bounds |= ButtonScopeBound;
        return inScope(name, bounds);
    }
    // Any other element's end tag goes no further than a special element.
    return inScope(name, Special);
}

void Pass::take(int index, const Tag &tag)
{
    using namespace HtmlElement;
    if (tag.has(TagFlag::Unfinished)) {
        lastLow_ = depth();
        results_.put(index, 0, lastLow_, 0);
        return;
    }
    if (tag.kind == TagKind::Start) {
        closeImplied(index, tag.name);
        lastLow_ = depth();
        if (has(tag.name, Void))
            results_.put(index, 0, lastLow_, 0);
        else
            stack_.push_back({index, tag.name, lastLow_});
        return;
    }
    const int level = openedBy(tag.name);
    if (level < 0) {
        lastLow_ = depth();
        results_.put(index, 0, lastLow_, TagFlag::Stray);
        return;
    }
    const Open opened = stack_[std::size_t(level)];
    close(std::size_t(level), index, true);
    lastLow_ = depth();
    results_.put(index, opened.index - index, lastLow_, quint8(opened.name == tag.name ? 0 : TagFlag::OtherName));
}

void Pass::finish()
{
    // Closed by the end of the text: no partner.
    for (const Open &open : stack_) {
        const quint8 unclosed = has(open.name, HtmlElement::OptionalEnd) ? 0 : TagFlag::Unclosed;
        results_.put(open.index, 0, open.low, quint8(TagFlag::Pushes | unclosed));
    }
    stack_.clear();
}

void Pass::handOn(const Open &fresh, const Open &before, int shift)
{
    const quint8 kept = before.flags & (TagFlag::ClosedByEnd | TagFlag::Unclosed);
    const qint32 partner = before.closer < 0 ? 0 : before.closer + shift - fresh.index;
    results_.put(fresh.index, partner, fresh.low, quint8(TagFlag::Pushes | kept));
}

void Pass::join(const std::vector<Open> &old, int shift, const Tags &tags)
{
    for (std::size_t level = 0; level < stack_.size(); ++level) {
        const Open &fresh = stack_[level];
        const Open &before = old[level];
        handOn(fresh, before, shift);
        if (before.closer >= 0 && (before.flags & TagFlag::ClosedByEnd)) {
            const int closer = before.closer + shift;
            const Tag &end = tags.fields(before.closer);
            results_.put(closer, fresh.index - closer, end.low, quint8(end.flags & TagFlag::structural));
        }
    }
}

// Keeps the old pass's open elements, replaying the results the old tags hold.
class Replay
{
public:
    Replay(const Tags &tags, std::vector<Open> stack) : tags_(tags), stack_(std::move(stack)) {}
    void take(int index) { take(index, tags_.fields(index, hint_)); }
    void take(int index, const Tag &tag)
    {
        stack_.resize(std::size_t(tag.low));
        lastLow_ = tag.low;
        if (tag.has(TagFlag::Pushes))
            stack_.push_back({index, tag.name, tag.low, tag.partner != 0 ? index + tag.partner : -1, tag.flags});
    }
    const std::vector<Open> &stack() const { return stack_; }
    qint32 lastLow() const { return lastLow_; }
    qint32 depth() const { return qint32(stack_.size()); }

private:
    const Tags &tags_;
    std::size_t hint_ = 0;
    std::vector<Open> stack_;
    qint32 lastLow_ = 0;
};

// The open elements of the new pass where they are the old pass's but for
// one slice: the lowest levels have the same names, and above the slice
// both hold the same elements. The old results of the tags from here on
// hold for the new pass too, but for the number of open elements, as long
// as no tag reaches into the slice; so the new pass runs on the old results
// where an edit left an element open (or renamed one) up to far away.
class Slice
{
public:
    // The slice between the new and the old open elements, if they differ
    // by one that old results can pass: none in the old one bounds a search.
    static std::optional<Slice> between(const std::vector<Open> &fresh, const std::vector<Open> &old,
                                        std::size_t bottom, int last, int shift)
    {
        std::size_t above = 0;
        while (above < fresh.size() - std::min(bottom, fresh.size()) && above < old.size() - std::min(bottom, old.size())
               && old[old.size() - 1 - above].index >= last
               && fresh[fresh.size() - 1 - above].index == old[old.size() - 1 - above].index + shift)
            ++above;
        if (bottom > fresh.size() - above || bottom > old.size() - above)
            return std::nullopt;
        Slice slice;
        slice.above_ = above;
        slice.lower_.assign(fresh.begin(), fresh.end() - std::ptrdiff_t(above));
        slice.oldTop_ = old.size() - above;
        slice.depthShift_ = qint32(slice.lower_.size()) - qint32(slice.oldTop_);
        constexpr quint32 bounds = HtmlElement::ScopeBound | HtmlElement::ButtonScopeBound | HtmlElement::ListScopeBound
            | HtmlElement::TableScopeBound | HtmlElement::Special;
        for (std::size_t level = bottom; level < slice.oldTop_; ++level) {
            if (has(old[level].name, bounds))
                return std::nullopt;
        }
        for (std::size_t level = bottom; level < slice.lower_.size(); ++level)
            slice.names_.push_back(slice.lower_[level].name);
        const auto activeTop = [](const std::vector<Open> &stack, std::size_t top) {
            if (top == 0)
                return false;
            const quint32 name = stack[top - 1].name;
            return name == colgroup || name == head || name == option || name == optgroup || name == rb || name == rt
                || name == rp || name == rtc || has(name, HtmlElement::Heading);
        };
        slice.activeTop_ = activeTop(slice.lower_, slice.lower_.size()) || activeTop(old, slice.oldTop_);
        if (slice.names_.empty() && slice.oldTop_ == bottom)
            return std::nullopt;
        return slice;
    }

    // Whether a tag, as the old pass took it with depth elements open
    // before it, may reach into the slice and so come out otherwise.
    bool reaches(const Tag &tag, qint32 depth) const
    {
        using namespace HtmlElement;
        if (tag.low < qint32(oldTop_))
            return true;
        if (tag.has(TagFlag::Unfinished))
            return false;
        const quint32 flags = TagNames::flags(tag.name);
        const auto holds = [&](auto picks) { return std::any_of(names_.begin(), names_.end(), picks); };
        if (tag.kind == TagKind::End)
            return holds([&](quint32 n) { return n == tag.name || ((flags & Heading) && has(n, Heading)); });
        if (depth == qint32(oldTop_) && activeTop_)
            return true;
        if ((flags & ClosesParagraph) && holds([](quint32 n) { return n == p; }))
            return true;
        switch (TagNames::closes(tag.name)) {
        case Closes::ListItem:
            return holds([](quint32 n) { return n == li; });
        case Closes::DefinitionItem:
            return holds([](quint32 n) { return n == dd || n == dt; });
        case Closes::Cell:
        case Closes::Row:
        case Closes::Section:
            return holds([](quint32 n) { return has(n, TablePart); });
        case Closes::Same:
            return holds([&](quint32 n) { return n == tag.name; });
        case Closes::Head:
            return holds([](quint32 n) { return n == head; });
        default:
            return false;
        }
    }

    qint32 depthShift() const { return depthShift_; }
    // How many open elements above the slice are the same in both.
    std::size_t above() const { return above_; }

    // The new open elements, from the old ones now.
    std::vector<Open> openElements(const std::vector<Open> &old, int shift) const
    {
        std::vector<Open> fresh = lower_;
        for (std::size_t level = oldTop_; level < old.size(); ++level)
            fresh.push_back({old[level].index + shift, old[level].name, old[level].low + depthShift_});
        return fresh;
    }

private:
    std::vector<Open> lower_; // the new open elements up to the slice's top
    std::size_t oldTop_ = 0;  // the old open elements up to it
    std::size_t above_ = 0;
    qint32 depthShift_ = 0;
    std::vector<quint32> names_; // of the new slice
    bool activeTop_ = false;     // a top element either slice ends with closes by start tags
};

// How many of the lowest levels of two stacks have the same names, from a
// count known to agree.
std::size_t agreeing(const std::vector<Open> &a, const std::vector<Open> &b, std::size_t from)
{
    const std::size_t most = std::min(a.size(), b.size());
    while (from < most && a[from].name == b[from].name)
        ++from;
    return from;
}

} // namespace

int innermostOpenAfter(const Tags &tags, int tag)
{
    if (tag < 0)
        return -1;
    const Tag &t = tags.fields(tag);
    const qint32 depth = t.low + (t.has(TagFlag::Pushes) ? 1 : 0);
    if (depth == 0)
        return -1;
    return tags.lastBelow(tag, depth, [](const Tag &t) { return t.low; });
}

int parentOf(const Tags &tags, int startTag)
{
    const qint32 low = tags.fields(startTag).low;
    if (low == 0)
        return -1;
    return tags.lastBelow(startTag - 1, low, [](const Tag &t) { return t.low; });
}

namespace {

// How many fresh tags at the start and at the end are the old ones again,
// as far as elements go; they take the old results.
std::pair<int, int> keptEnds(const Tags &tags, int first, int last, RecordBlocks<Tag> &fresh)
{
    const int freshCount = int(fresh.size());
    int front = 0;
    while (front < freshCount && first + front < last && structurallySame(fresh[std::size_t(front)], tags.fields(first + front))) {
        copyStructure(fresh[std::size_t(front)], tags.fields(first + front));
        ++front;
    }
    int back = 0;
    while (back < freshCount - front && back < last - first - front
           && structurallySame(fresh[std::size_t(freshCount - 1 - back)], tags.fields(last - 1 - back))) {
        copyStructure(fresh[std::size_t(freshCount - 1 - back)], tags.fields(last - 1 - back));
        ++back;
    }
    return {front, back};
}

} // namespace

std::pair<int, int> follow(Tags &tags, int first, int last, RecordBlocks<Tag> &fresh)
{
    const int freshCount = int(fresh.size());
    const int shift = freshCount - (last - first);
    const auto [front, back] = keptEnds(tags, first, last, fresh);
    if (front + back == freshCount && front + back == last - first)
        return {first + front, first + front};
    const int start = first + front;       // the first tag worked out again
    const int oldAgain = last - back;      // old tags from here on are the new ones from freshAgain on
    const int freshAgain = first + freshCount - back;
    const int count = tags.size() + shift;

    const std::vector<Open> before = openAfter(tags, start - 1);
    Results results(tags, fresh, first, last);
    Pass pass(before, results);
    Replay replay(tags, before);
    for (int k = start; k < oldAgain; ++k)
        replay.take(k);
    std::size_t hint = 0;
    const auto tagAt = [&](int index) -> const Tag & {
        return index < first + freshCount ? fresh[std::size_t(index - first)] : tags.fields(index - shift, hint);
    };
    std::size_t agree = agreeing(pass.stack(), replay.stack(), 0);
    // Looked for at the first old tag and now and then after.
    constexpr int sliceLookEvery = 64;
    std::optional<Slice> slice;
    int sliceLooked = start - sliceLookEvery;
    std::size_t oldHint = 0;
    for (int index = start;; ++index) {
        if (!slice && index >= freshAgain) {
            const std::size_t depth = pass.stack().size();
            if (agree == depth && depth == replay.stack().size()) {
                pass.join(replay.stack(), shift, tags);
                return results.changed();
            }
            if (index < count && index - sliceLooked >= sliceLookEvery) {
                sliceLooked = index;
                slice = Slice::between(pass.stack(), replay.stack(), agree, last, shift);
                // The elements above the slice end as they did.
                const std::vector<Open> &now = pass.stack();
                const std::vector<Open> &then = replay.stack();
                for (std::size_t k = 1; slice && k <= slice->above(); ++k)
                    pass.handOn(now[now.size() - k], then[then.size() - k], shift);
            }
        }
        if (slice) {
            if (index == count) {
                pass.setStack(slice->openElements(replay.stack(), shift));
                pass.finish();
                return results.changed();
            }
            Tag &old = tags.fields(index - shift, oldHint);
            if (!slice->reaches(old, replay.depth())) {
                replay.take(index - shift, old);
                if (index < first + freshCount) {
                    // Read again and left as it was: the fresh copy takes the result.
                    results.put(index, old.partner, old.low + slice->depthShift(), old.flags & TagFlag::structural);
                } else if (slice->depthShift() != 0) {
                    old.low += slice->depthShift();
                    results.changedAt(index);
                }
                continue;
            }
            pass.setStack(slice->openElements(replay.stack(), shift));
            slice.reset();
            agree = agreeing(pass.stack(), replay.stack(), 0);
        }
        if (index == count) {
            pass.finish();
            return results.changed();
        }
        if (index >= freshAgain) {
            replay.take(index - shift);
            pass.take(index, tagAt(index));
            agree = std::min({agree, std::size_t(pass.lastLow()), std::size_t(replay.lastLow())});
        } else {
            pass.take(index, tagAt(index));
            agree = std::min(agree, std::size_t(pass.lastLow()));
        }
        agree = agreeing(pass.stack(), replay.stack(), agree);
    }
}

} // namespace ElementStructure
