/*
 * Answers questions about tags by their index in the markup model, which is the key throughout:
 * the name list keeps an empty entry for a tag that matches no element, so that the later indexes
 * still hold.
 */
#include "core/preview/sourcetags.h"

namespace SourceTags {

QString nameFor(const MarkupModel &model, int tag)
{
    const Markup::Tag found = model.tag(tag);
    if (found.kind != Markup::TagKind::Start || found.has(Markup::TagFlag::Unfinished))
        return {};
    return model.tagName(tag);
}

QStringList names(const MarkupModel &model)
{
    QStringList out;
    out.reserve(model.tagCount());
    for (int k = 0; k < model.tagCount(); ++k)
        out.append(nameFor(model, k));
    return out;
}

QList<int> elementsAt(const MarkupModel &model, int pos)
{
    QList<int> around;
    for (int tag = model.elementAt(pos); tag >= 0; tag = model.parentOf(tag))
        around.append(tag);
    return around;
}

int start(const MarkupModel &model, int tag)
{
    // The range is tested before the tag is read, so -1 or an index past the last tag gives -1.
    if (tag < 0 || tag >= model.tagCount() || model.tag(tag).kind != Markup::TagKind::Start)
        return -1;
    return model.tag(tag).start;
}

} // namespace SourceTags
