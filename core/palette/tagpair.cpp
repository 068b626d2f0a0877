/*
 * Takes the name after "<", builds the end tag from it, and accepts the snippet only when that tag
 * ends it and nothing but letters and spaces lies between.
 */
#include "core/palette/tagpair.h"

#include <algorithm>

std::optional<TagPair> TagPair::of(QStringView snippet)
{
    if (!snippet.startsWith(u'<'))
        return std::nullopt;
    const auto nameEnd = std::find_if(snippet.begin() + 1, snippet.end(),
                                      [](QChar c) { return !c.isLetterOrNumber(); });
    const QStringView name = snippet.mid(1, nameEnd - snippet.begin() - 1);
    const qsizetype openingEnd = snippet.indexOf(u'>');
    if (name.isEmpty() || openingEnd < 0)
        return std::nullopt;
    const QString closing = QStringLiteral("</%1>").arg(name);
    // Letter case may differ between the tags. The size check keeps them from overlapping:
    // "<a</a>" ends with "</a>", but its first ">" is at 5, and 6 < 5 + 1 + 4.
    if (!snippet.endsWith(closing, Qt::CaseInsensitive)
        || snippet.size() < openingEnd + 1 + closing.size())
        return std::nullopt;
    const QStringView content = snippet.mid(openingEnd + 1, snippet.size() - openingEnd - 1 - closing.size());
    // Empty content passes too; a digit, "&" or "<" does not.
    const bool placeholder = std::all_of(content.begin(), content.end(),
                                         [](QChar c) { return c.isLetter() || c.isSpace(); });
    if (!placeholder)
        return std::nullopt;
    return TagPair{snippet.first(openingEnd + 1).toString(), snippet.last(closing.size()).toString()};
}
