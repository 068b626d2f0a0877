#pragma once
// The user's own snippets: a name, the text, and a key that inserts it;
// a "|" in the text marks where the caret goes. They are kept as one
// setting, a list of maps.

#include "core/palette/tagpair.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

struct UserSnippet {
    QString name;
    QString text;
    QString key; // a key sequence in portable text; empty for none
    bool operator==(const UserSnippet &) const = default;
};

namespace UserSnippets {

constexpr QChar caretMark = u'|';

QList<UserSnippet> fromSetting(const QVariantList &kept);
QVariantList toSetting(const QList<UserSnippet> &snippets);

// The text before and after the first caret mark; none without one.
std::optional<TagPair> aroundCaret(const QString &text);

} // namespace UserSnippets
