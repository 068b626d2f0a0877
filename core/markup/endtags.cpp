/*
 * Works out end-tag text from the markup model and hands it back without changing the text. Some
 * functions give what completes an element, empty where nothing fits. Renaming takes two steps:
 * pairAt() notes both names while they are still old, and renameAfter() holds that note against
 * the model and text after the edit.
 */
#include "core/markup/endtags.h"

#include "core/markup/tagnames.h"

#include <string_view>

namespace {

QString writtenName(const MarkupModel &model, const TextParts &text, int tag)
{
    const Markup::Tag t = model.tag(tag);
    return text.mid(t.nameStart(), t.nameEnd - t.nameStart());
}

} // namespace

bool EndTags::needsEndTag(QStringView name)
{
    if (name.isEmpty())
        return false;
    // Lowered for the lookup only; closing() writes the name as it was given.
    const QString lower = name.toString().toLower();
    const quint32 id = HtmlElement::id(std::u16string_view(reinterpret_cast<const char16_t *>(lower.utf16()), std::size_t(lower.size())));
    return (TagNames::flags(id) & HtmlElement::Void) == 0;
}

QString EndTags::closing(QStringView name)
{
    return needsEndTag(name) ? QStringLiteral("</%1>").arg(name) : QString();
}

QString EndTags::afterTagEnd(const MarkupModel &model, const TextParts &text, int pos)
{
    const int tag = model.tagAt(pos);
    if (tag < 0)
        return {};
    const Markup::Tag t = model.tag(tag);
    // pos is the tag's last character: a three-character tag at 0 has pos 2 and end 3. A tag that
    // already has a partner gets nothing.
    if (t.kind != Markup::TagKind::Start || t.end != pos + 1 || t.has(Markup::TagFlag::SelfClosing)
        || t.has(Markup::TagFlag::Unfinished) || model.partner(tag) >= 0)
        return {};
    return closing(writtenName(model, text, tag));
}

QString EndTags::afterEndTagOpen(const MarkupModel &model, const TextParts &text, int pos)
{
    // "</" before a name is an end tag already; in a tag, a comment or a
    // script it is no markup of the page's text.
    const MarkupModel::Piece piece = model.pieceAt(pos);
    // The "</" at pos can itself read as the start of a bogus comment, which must not rule it out.
    const bool ownBogusComment = piece.kind == MarkupModel::Kind::BogusComment && piece.start == pos;
    if (piece.kind != MarkupModel::Kind::Text && !ownBogusComment)
        return {};
    const int open = model.openElementAt(pos);
    return open < 0 ? QString() : writtenName(model, text, open) + QLatin1Char('>');
}

std::optional<EndTags::NamedPair> EndTags::pairAt(const MarkupModel &model, const TextParts &text, int from, int to)
{
    const int tag = model.tagAt(from) >= 0 ? model.tagAt(from) : model.tagAt(from - 1);
    if (tag < 0)
        return std::nullopt;
    const Markup::Tag t = model.tag(tag);
    const int partner = model.partner(tag);
    // Both edges of the name count as inside it, so an insertion right before or after it still
    // finds the pair.
    if (t.kind != Markup::TagKind::Start || partner < 0 || from < t.nameStart() || to > t.nameEnd)
        return std::nullopt;
    return NamedPair{t.start, writtenName(model, text, tag), model.tag(partner).nameStart(),
                     writtenName(model, text, partner)};
}

std::optional<EndTags::Rename> EndTags::renameAfter(const MarkupModel &model, const TextParts &text,
                                                    const NamedPair &pair, int pos, int removed, int added)
{
    const int tag = model.tagAt(pair.startTag);
    if (tag < 0)
        return std::nullopt;
    const Markup::Tag t = model.tag(tag);
    if (t.kind != Markup::TagKind::Start || t.start != pair.startTag || pos < t.nameStart() || pos + added > t.nameEnd)
        return std::nullopt;
    const QString name = writtenName(model, text, tag);
    // The end name lies behind the edit and moves with it: from 6, when one letter gives way to
    // two, to 6 + 2 - 1 = 7.
    const int endName = pair.endName + added - removed;
    const int length = int(pair.endTagName.size());
    // Unless the old end name still stands exactly there, nothing is renamed.
    if (name == pair.name || endName < 0 || endName + length > text.size() || text.mid(endName, length) != pair.endTagName)
        return std::nullopt;
    return Rename{endName, length, name};
}
