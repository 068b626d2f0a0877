#include "core/preview/pagefollower.h"

#include "core/preview/sourcetags.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using Markup::TagKind;
namespace TagFlag = Markup::TagFlag;

// Elements the browser reads or runs once as the page loads, or that make
// the page's frame: a page is not patched in them nor at them.
constexpr quint32 loadedOnceFlags =
    HtmlElement::RawText | HtmlElement::ScriptData | HtmlElement::PlainText | HtmlElement::InHead;
const QStringList loadedOnceNames{u"html"_s, u"head"_s, u"body"_s, u"frameset"_s, u"frame"_s,
                                  u"template"_s, u"object"_s, u"embed"_s};
// Parts of a table, read otherwise on their own than inside it.
const QStringList tableParts{u"tbody"_s, u"thead"_s, u"tfoot"_s, u"tr"_s};
// Elements whose text the parser moves out of them or drops.
const QStringList noTextOfTheirOwn{u"table"_s, u"tbody"_s, u"thead"_s, u"tfoot"_s, u"tr"_s,
                                   u"colgroup"_s, u"select"_s};

struct Edit {
    int pos;
    int removed;
    int added;
};

bool loadedOnce(const MarkupModel &model, quint32 name)
{
    return (TagNames::flags(name) & loadedOnceFlags) != 0 || loadedOnceNames.contains(model.nameOf(name));
}

// A formatting element left open, which the parser makes again after the
// element that closed it.
bool leftOpen(quint8 flags, quint32 name)
{
    return (flags & TagFlag::Unclosed) != 0 && (TagNames::flags(name) & HtmlElement::Formatting) != 0;
}

// Whether the tag's span holds characters the edit put in, or the place of a
// removal inside it.
bool touches(const Markup::Tag &tag, const Edit &edit)
{
    const int end = edit.pos + edit.added;
    return edit.added > 0 ? tag.start < end && edit.pos < tag.end : tag.start < edit.pos && edit.pos < tag.end;
}

// The source as the page's parser reads it, line breaks as "\n"; none when
// it holds what the parser drops.
std::optional<QString> pageSource(const PageFollower::SourceReader &read, int from, int to)
{
    QString source = read(from, to);
    if (source.contains(QChar(0)))
        return std::nullopt;
    source.replace(u"\r\n"_s, u"\n"_s);
    source.replace(u'\r', u'\n');
    return source;
}

// Whether an element or one around it holds what is read once.
bool inLoadedOnce(const MarkupModel &model, int startTag)
{
    for (int tag = startTag; tag >= 0; tag = model.parentOf(tag)) {
        const QString name = model.tagName(tag);
        if (name != u"html"_s && name != u"body"_s && loadedOnce(model, model.tag(tag).name))
            return true;
    }
    return false;
}

class Patcher
{
public:
    Patcher(const MarkupModel &model, const PageFollower::SourceReader &source, const MarkupModel::Change &change,
            const Edit &edit, const std::vector<PageFollower::Shown> &shown, PagePatch &patch)
        : model_(model), source_(source), change_(change), edit_(edit), shown_(shown), patch_(patch)
    {
    }

    void textEdit();
    void attributeEdit(int tag);
    // Where the page's parts no longer match: the smallest element around
    // the edit and every element it changed goes in again.
    void structureEdit();

    // Of the tags read again, how many at the front and at the back came out as they were.
    int sameFront_ = 0;
    int sameBack_ = 0;
    // The names and flags of the tags read again as they were.
    std::vector<std::pair<quint32, quint8>> removed_;

private:
    bool readAgain(int tag) const { return tag >= change_.firstTag && tag < change_.firstTag + change_.addedTags; }
    // The tag has the flags it had on the page; one read again is compared elsewhere.
    bool sameAsShown(int tag) const
    {
        return readAgain(tag) || shown_[std::size_t(tag)].flags == model_.tag(tag).flags;
    }

    const MarkupModel &model_;
    const PageFollower::SourceReader &source_;
    const MarkupModel::Change &change_;
    const Edit edit_;
    // The tags as the page has them, those read again as they are now.
    const std::vector<PageFollower::Shown> &shown_;
    PagePatch &patch_;
};

void Patcher::textEdit()
{
    // No tag holds the edit: it lies in the text from the tag before it to the tag after it.
    const int next = model_.tagsIn(edit_.pos, edit_.pos).second;
    const int previous = next - 1;
    if (previous < 0 || next >= model_.tagCount())
        return;
    const Markup::Tag before = model_.tag(previous);
    const Markup::Tag after = model_.tag(next);
    const int from = before.end;
    const int to = after.start;
    if (from < to) {
        for (const MarkupModel::Piece &piece : model_.pieces(from, to)) {
            if (piece.kind == MarkupModel::Kind::RawText)
                return;
            if (piece.kind != MarkupModel::Kind::Text && piece.kind != MarkupModel::Kind::Reference) {
                structureEdit();
                return;
            }
        }
    }
    const int parent = model_.openElementAt(from);
    if (parent < 0 || inLoadedOnce(model_, parent))
        return;
    if (noTextOfTheirOwn.contains(model_.tagName(parent))) {
        structureEdit();
        return;
    }
    // The nodes on either side, among the parent's children.
    int first = -2;
    if (previous == parent)
        first = -1;
    else if (before.kind == TagKind::Start && model_.element(previous).isVoid && model_.parentOf(previous) == parent)
        first = previous;
    else if (before.kind == TagKind::End) {
        const int opened = model_.partner(previous);
        if (opened >= 0 && model_.parentOf(opened) == parent && model_.element(opened).endTag == previous)
            first = opened;
    }
    // The tag after it closes the parent, its own end tag or not, or starts a child.
    int last = -2;
    if (model_.element(parent).closer == next)
        last = -1;
    else if (after.kind == TagKind::Start && model_.parentOf(next) == parent)
        last = next;
    const std::optional<QString> source = pageSource(source_, from, to);
    if (first == -2 || last == -2 || !source) {
        structureEdit();
        return;
    }
    patch_.kind = PagePatch::Kind::Text;
    patch_.parent = parent;
    patch_.after = first;
    patch_.before = last;
    patch_.source = *source;
}

void Patcher::attributeEdit(int tag)
{
    const Markup::Tag start = model_.tag(tag);
    const std::optional<QString> source = pageSource(source_, start.start, start.end);
    if (!source || inLoadedOnce(model_, tag) || loadedOnce(model_, start.name)) {
        structureEdit();
        return;
    }
    patch_.kind = PagePatch::Kind::Attributes;
    patch_.tag = tag;
    patch_.source = *source;
}

void Patcher::structureEdit()
{
    patch_.kind = PagePatch::Kind::Reload;
    // The tags that came out otherwise, and those they gave way to, lie
    // between the tags on either side that stayed as they were.
    const int differFrom = change_.firstTag + sameFront_;
    const int differTo = change_.firstTag + change_.addedTags - sameBack_;
    const int from = std::min(edit_.pos, differFrom > 0 ? model_.tag(differFrom - 1).end : 0);
    const int to = std::max(edit_.pos + edit_.added,
                            differTo < model_.tagCount() ? model_.tag(differTo).start : model_.length());
    int around = model_.elementAt(from);
    for (; around >= 0; around = model_.parentOf(around)) {
        const MarkupModel::Element element = model_.element(around);
        if (around < differFrom && model_.tag(around).end <= from && element.endTag >= differTo
            && model_.tag(element.endTag).start >= to && !tableParts.contains(model_.tagName(around)))
            break;
    }
    if (around < 0 || inLoadedOnce(model_, around))
        return;
    const MarkupModel::Element element = model_.element(around);
    // Closed as it was by its own end tag, and nothing inside it reaches
    // out of it, before the edit or after: the page around it stays.
    if (!sameAsShown(around) || !sameAsShown(element.endTag))
        return;
    for (int k = around; k <= element.endTag; ++k) {
        const Markup::Tag tag = model_.tag(k);
        if (leftOpen(tag.flags, tag.name) || tag.has(TagFlag::Unfinished) || loadedOnce(model_, tag.name))
            return;
        if (!readAgain(k) && leftOpen(shown_[std::size_t(k)].flags, tag.name))
            return;
    }
    for (const auto &[name, flags] : removed_) {
        if (leftOpen(flags, name) || loadedOnce(model_, name))
            return;
    }
    const std::optional<QString> source = pageSource(source_, model_.tag(around).start, element.end);
    if (!source)
        return;
    patch_.kind = PagePatch::Kind::Element;
    patch_.tag = around;
    patch_.tags = element.endTag - around + 1;
    patch_.source = *source;
}

const char *const kindNames[] = {"text", "attributes", "element", "reload"};

} // namespace

QJsonObject PagePatch::toJson() const
{
    QJsonObject out{{u"kind"_s, QString::fromLatin1(kindNames[int(kind)])},
                    {u"first"_s, firstTag},
                    {u"removed"_s, removedTags},
                    {u"names"_s, QJsonArray::fromStringList(names)}};
    switch (kind) {
    case Kind::Text:
        out.insert(u"parent"_s, parent);
        out.insert(u"after"_s, after);
        out.insert(u"before"_s, before);
        break;
    case Kind::Attributes:
        out.insert(u"tag"_s, tag);
        break;
    case Kind::Element:
        out.insert(u"tag"_s, tag);
        out.insert(u"tags"_s, tags);
        break;
    case Kind::Reload:
        return out;
    }
    out.insert(u"source"_s, source);
    return out;
}

PageFollower::Shown PageFollower::shownOf(const Markup::Tag &tag)
{
    return {tag.name, tag.end - tag.start, tag.kind, tag.flags};
}

void PageFollower::reset(const MarkupModel &model)
{
    shown_.clear();
    shown_.reserve(std::size_t(model.tagCount()));
    for (int k = 0; k < model.tagCount(); ++k)
        shown_.push_back(shownOf(model.tag(k)));
}

PagePatch PageFollower::follow(const MarkupModel &model, const SourceReader &source,
                               const MarkupModel::Change &change, int pos, int removed, int added)
{
    PagePatch patch;
    patch.firstTag = change.firstTag;
    patch.removedTags = change.removedTags;
    const auto first = shown_.begin() + std::min<std::ptrdiff_t>(change.firstTag, std::ssize(shown_));
    if (change.firstTag + change.removedTags > int(shown_.size())) {
        // Not the tags the page was made of: it can only be loaded again.
        reset(model);
        return patch;
    }
    std::vector<Shown> now;
    for (int k = change.firstTag; k < change.firstTag + change.addedTags; ++k) {
        patch.names << SourceTags::nameFor(model, k);
        now.push_back(shownOf(model.tag(k)));
    }
    const std::vector<Shown> old(first, first + change.removedTags);
    const auto oldEnd = shown_.erase(first, first + change.removedTags);
    shown_.insert(oldEnd, now.begin(), now.end());

    const Edit edit{pos, removed, added};
    Patcher patcher(model, source, change, edit, shown_, patch);
    const auto same = [&](std::size_t oldIndex, std::size_t nowIndex) {
        const int tag = change.firstTag + int(nowIndex);
        Shown was = old[oldIndex];
        // A tag the edit is in changed by the edit's size.
        if (touches(model.tag(tag), edit))
            was.length += added - removed;
        return was == now[nowIndex];
    };
    const std::size_t fewer = std::min(old.size(), now.size());
    while (std::size_t(patcher.sameFront_) < fewer && same(patcher.sameFront_, patcher.sameFront_))
        ++patcher.sameFront_;
    while (std::size_t(patcher.sameFront_ + patcher.sameBack_) < fewer
           && same(old.size() - 1 - patcher.sameBack_, now.size() - 1 - patcher.sameBack_))
        ++patcher.sameBack_;
    for (std::size_t k = patcher.sameFront_; k < old.size() - patcher.sameBack_; ++k)
        patcher.removed_.emplace_back(old[k].name, old[k].flags);
    // The page keeps the elements of the tags that came out as they were.
    patch.firstTag += patcher.sameFront_;
    patch.removedTags -= patcher.sameFront_ + patcher.sameBack_;
    patch.names = patch.names.mid(patcher.sameFront_, patch.names.size() - patcher.sameFront_ - patcher.sameBack_);
    std::vector<int> touched;
    for (int k = change.firstTag; k < change.firstTag + change.addedTags; ++k) {
        if (touches(model.tag(k), edit))
            touched.push_back(k);
    }
    const bool sameTags = old.size() == now.size() && std::size_t(patcher.sameFront_) == now.size();
    const Markup::Tag inTag = touched.size() == 1 ? model.tag(touched.front()) : Markup::Tag();
    if (sameTags && touched.empty())
        patcher.textEdit();
    else if (sameTags && touched.size() == 1 && inTag.kind == TagKind::Start && pos >= inTag.nameEnd
             && pos + added < inTag.end)
        // Among the attributes, short of the tag's ">".
        patcher.attributeEdit(touched.front());
    else
        patcher.structureEdit();
    // The tags whose elements came out otherwise have new flags.
    for (int k = change.elementsFrom; k < std::min(change.elementsTo, int(shown_.size())); ++k)
        shown_[std::size_t(k)] = shownOf(model.tag(k));
    return patch;
}
