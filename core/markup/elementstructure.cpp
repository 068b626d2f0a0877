#include "core/markup/elementstructure.h"

#include "core/markup/tagnames.h"

#include <algorithm>
#include <climits>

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
        if (isFresh || !same(tag, slot < 0 ? index : index - shift_, index, partner, low, flags)) {
            changedFrom_ = std::min(changedFrom_, index);
            changedTo_ = std::max(changedTo_, index + 1);
        }
        tag.partner = partner;
        tag.low = low;
        tag.flags = quint8((tag.flags & ~TagFlag::structural) | flags);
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
    qint32 depth() const { return qint32(stack_.size()); }
    qint32 lastLow() const { return lastLow_; }
    const std::vector<Open> &stack() const { return stack_; }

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

void Pass::join(const std::vector<Open> &old, int shift, const Tags &tags)
{
    for (std::size_t level = 0; level < stack_.size(); ++level) {
        const Open &fresh = stack_[level];
        const Open &before = old[level];
        const quint8 kept = before.flags & (TagFlag::ClosedByEnd | TagFlag::Unclosed);
        if (before.closer < 0) {
            results_.put(fresh.index, 0, fresh.low, quint8(TagFlag::Pushes | kept));
            continue;
        }
        const int closer = before.closer + shift;
        results_.put(fresh.index, closer - fresh.index, fresh.low, quint8(TagFlag::Pushes | kept));
        if (before.flags & TagFlag::ClosedByEnd) {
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
    void take(int index)
    {
        const Tag &tag = tags_.fields(index, hint_);
        stack_.resize(std::size_t(tag.low));
        lastLow_ = tag.low;
        if (tag.has(TagFlag::Pushes))
            stack_.push_back({index, tag.name, tag.low, tag.partner != 0 ? index + tag.partner : -1, tag.flags});
    }
    const std::vector<Open> &stack() const { return stack_; }
    qint32 lastLow() const { return lastLow_; }

private:
    const Tags &tags_;
    std::size_t hint_ = 0;
    std::vector<Open> stack_;
    qint32 lastLow_ = 0;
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

std::pair<int, int> follow(Tags &tags, int first, int last, RecordBlocks<Tag> &fresh)
{
    const int freshCount = int(fresh.size());
    const int shift = freshCount - (last - first);
    // Tags that keep their place keep their results.
    int from = 0;
    while (from < freshCount && first + from < last && structurallySame(fresh[std::size_t(from)], tags.fields(first + from))) {
        copyStructure(fresh[std::size_t(from)], tags.fields(first + from));
        ++from;
    }
    int same = 0;
    while (same < freshCount - from && same < last - first - from
           && structurallySame(fresh[std::size_t(freshCount - 1 - same)], tags.fields(last - 1 - same))) {
        copyStructure(fresh[std::size_t(freshCount - 1 - same)], tags.fields(last - 1 - same));
        ++same;
    }
    if (from + same == freshCount && from + same == last - first)
        return {first + from, first + from};
    const int start = first + from;        // the first tag worked out again
    const int oldAgain = last - same;      // old tags from here on are the new ones from freshAgain on
    const int freshAgain = first + freshCount - same;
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
    for (int index = start;; ++index) {
        if (index >= freshAgain) {
            const std::size_t depth = pass.stack().size();
            if (agree == depth && depth == replay.stack().size()) {
                pass.join(replay.stack(), shift, tags);
                return results.changed();
            }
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
