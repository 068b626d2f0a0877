#include "core/preview/sourcetags.h"

#include "core/markup/markupmodel.h"

#include <algorithm>

SourceTags SourceTags::scan(QStringView text)
{
    MarkupModel model;
    model.read(TextParts(text));
    std::vector<Tag> tags;
    QStringList names;
    // The elements around the tag taken last, innermost last.
    std::vector<int> around;
    for (int k = 0; k < model.tagCount(); ++k) {
        const Markup::Tag tag = model.tag(k);
        if (tag.kind != Markup::TagKind::Start || tag.has(Markup::TagFlag::Unfinished))
            continue;
        while (!around.empty() && tags[std::size_t(around.back())].end <= tag.start)
            around.pop_back();
        const MarkupModel::Element element = model.element(k);
        // Open at the end of the text: past it, so that the end is inside.
        const bool open = !element.isVoid && element.closer < 0;
        tags.push_back({tag.start, open ? int(text.size()) + 1 : element.end, around.empty() ? -1 : around.back()});
        names.append(model.tagName(k));
        if (!element.isVoid)
            around.push_back(int(tags.size()) - 1);
    }
    return SourceTags(std::move(tags), std::move(names));
}

int SourceTags::start(int tag) const
{
    if (tag < 0 || tag >= count())
        return -1;
    const Tag &t = tags_[std::size_t(tag)];
    return t.removed ? -1 : t.start;
}

QList<int> SourceTags::elementsAt(int pos) const
{
    const auto after = std::upper_bound(tags_.begin(), tags_.end(), pos,
                                        [](int p, const Tag &t) { return p < t.start; });
    QList<int> around;
    // Every element around pos is the last one started before it or one of
    // its parents.
    for (int tag = int(after - tags_.begin()) - 1; tag >= 0; tag = tags_[std::size_t(tag)].parent) {
        const Tag &t = tags_[std::size_t(tag)];
        if (!t.removed && pos < t.end)
            around.append(tag);
    }
    return around;
}

void SourceTags::adjust(int pos, int removed, int added)
{
    const int delta = added - removed;
    const int removedEnd = pos + removed;
    for (Tag &t : tags_) {
        if (t.start >= removedEnd) {
            t.start += delta;
        } else if (t.start >= pos) {
            t.start = pos;
            t.removed = true;
        }
        if (t.end > removedEnd)
            t.end += delta;
        else if (t.end > pos)
            t.end = pos;
    }
}
