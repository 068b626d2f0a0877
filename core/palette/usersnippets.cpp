/*
 * Turns the user's snippets into setting maps and back under the same three keys, and splits a
 * snippet's text at its caret mark.
 */
#include "core/palette/usersnippets.h"

#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString nameKey = u"name"_s;
const QString textKey = u"text"_s;
const QString shortcutKey = u"key"_s;

} // namespace

namespace UserSnippets {

QList<UserSnippet> fromSetting(const QVariantList &kept)
{
    QList<UserSnippet> snippets;
    for (const QVariant &entry : kept) {
        const QVariantMap map = entry.toMap();
        const QString name = map.value(nameKey).toString();
        // An entry that can't be read as a map gives an empty name too, so it is dropped.
        if (!name.isEmpty())
            snippets.append({name, map.value(textKey).toString(), map.value(shortcutKey).toString()});
    }
    return snippets;
}

QVariantList toSetting(const QList<UserSnippet> &snippets)
{
    QVariantList kept;
    for (const UserSnippet &snippet : snippets)
        kept.append(QVariantMap{{nameKey, snippet.name}, {textKey, snippet.text}, {shortcutKey, snippet.key}});
    return kept;
}

std::optional<TagPair> aroundCaret(const QString &text)
{
    const qsizetype mark = text.indexOf(caretMark);
    if (mark < 0)
        return std::nullopt;
    // The mark goes into neither part, and later ones stay as text: "a|b|c" gives "a" and "b|c".
    return TagPair{text.left(mark), text.mid(mark + 1)};
}

} // namespace UserSnippets
