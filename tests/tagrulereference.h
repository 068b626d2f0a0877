#pragma once
// The tag colouring rule step by step, exactly as it is written, kept as the
// reference that the one-pass colouring is compared with.

#include "core/colouring/colourmodel.h"

#include <QString>

#include <optional>
#include <vector>

namespace TagRuleReference {

struct Look {
    quint32 colour = 0;
    bool bold = false;
    bool operator==(const Look &) const = default;
};

// Per character; std::nullopt when the rule leaves the text as it is.
inline std::optional<std::vector<Look>> looks(const QString &text)
{
    if (!text.contains(QLatin1Char('>')))
        return std::nullopt;
    std::vector<Look> looks(std::size_t(text.size())); // reset: black, regular
    // 1-based string functions: the index of c at or after start (0: none),
    // and n characters from index i.
    const auto find = [&](qsizetype start, char c) { return text.indexOf(QLatin1Char(c), start - 1) + 1; };
    const auto mid = [&](qsizetype i, qsizetype n) { return text.mid(i - 1, n); };
    const auto setTag = [&](qsizetype i, qsizetype p, quint32 colour) {
        for (qsizetype k = i; k <= p; ++k)
            looks[std::size_t(k - 1)] = {colour, true};
    };

    qsizetype s = 1;
    while (s < text.size()) {
        const qsizetype i = find(s, '<');
        if (i == 0)
            break;
        const qsizetype p = find(i, '>');
        if (p == 0)
            break;
        s = s + (p - i + 1);
        setTag(i, p, 0x800000);
        if (mid(i + 1, 3) == u"!--")
            setTag(i, p, 0x15D524);
        if (mid(i + 1, 4) == u"font" || mid(i + 1, 5) == u"/font")
            setTag(i, p, 0x0000FF);
        if (mid(i + 1, 6) == u"a href" || mid(i + 1, 2) == u"/a")
            setTag(i, p, 0x00E6E6);
        if (mid(i + 1, 7) == u"img src")
            setTag(i, p, 0x400080);
        if (mid(i + 1, 5) == u"table" || mid(i + 1, 3) == u"/td" || mid(i + 1, 2) == u"td"
            || mid(i + 1, 3) == u"/tr" || mid(i + 1, 2) == u"tr" || mid(i + 1, 6) == u"/table")
            setTag(i, p, 0xFF00FF);
    }
    return looks;
}

// The same as maximal runs of one look, black and regular left out.
inline std::optional<std::vector<ColourRun>> colourRuns(const QString &text)
{
    const auto perCharacter = looks(text);
    if (!perCharacter)
        return std::nullopt;
    std::vector<ColourRun> runs;
    for (std::size_t k = 0; k < perCharacter->size(); ++k) {
        const Look look = (*perCharacter)[k];
        if (look == Look{})
            continue;
        if (!runs.empty() && runs.back().end() == int(k) && runs.back().colour == look.colour
            && runs.back().bold == look.bold)
            ++runs.back().length;
        else
            runs.push_back({int(k), 1, look.colour, look.bold});
    }
    return runs;
}

} // namespace TagRuleReference
