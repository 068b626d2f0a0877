#pragma once
// A change of a text: length characters at position give way to text.

#include <QString>
#include <QStringView>

#include <vector>

struct TextReplacement {
    qsizetype position;
    qsizetype length;
    QString text;
    bool operator==(const TextReplacement &) const = default;
};

// The text with the replacements made; they are in order and apart.
inline QString replaced(QStringView text, const std::vector<TextReplacement> &replacements)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const TextReplacement &replacement : replacements) {
        out += text.sliced(copied, replacement.position - copied);
        out += replacement.text;
        copied = replacement.position + replacement.length;
    }
    out += text.sliced(copied);
    return out;
}
