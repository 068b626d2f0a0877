#pragma once
// A snippet that is one element holding only a placeholder ("<b></b>",
// "<a href=...>Название</a>", a table with an empty line in it), split into
// its opening and closing tags, so that a selection can go between them.

#include <QString>
#include <QStringView>

#include <optional>

struct TagPair {
    QString opening;
    QString closing;
    bool operator==(const TagPair &) const = default;

    // Nothing for any other snippet: a lone tag, text, or an element whose
    // content is markup or code.
    static std::optional<TagPair> of(QStringView snippet);
};
