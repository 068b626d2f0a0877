#include "core/colouring/taghighlighter.h"

#include "core/colouring/tagcolouring.h"
#include "core/colouring/tagtext.h"

#include <QLatin1StringView>

#include <array>
#include <bit>

namespace {

constexpr quint32 tagColour = 0x800000; // navy

struct TagStart {
    QLatin1StringView text; // what follows the "<"
    quint32 colour;         // 0x00BBGGRR
};

// The kinds in the order they are tested: comment, font, link, image, table.
constexpr std::array<TagStart, 12> tagStarts{{
    {QLatin1StringView("!--"), 0x15D524},
    {QLatin1StringView("font"), 0x0000FF},
    {QLatin1StringView("/font"), 0x0000FF},
    {QLatin1StringView("a href"), 0x00E6E6},
    {QLatin1StringView("/a"), 0x00E6E6},
    {QLatin1StringView("img src"), 0x400080},
    {QLatin1StringView("table"), 0xFF00FF},
    {QLatin1StringView("/td"), 0xFF00FF},
    {QLatin1StringView("td"), 0xFF00FF},
    {QLatin1StringView("/tr"), 0xFF00FF},
    {QLatin1StringView("tr"), 0xFF00FF},
    {QLatin1StringView("/table"), 0xFF00FF},
}};

// For each ASCII character, the entries of tagStarts that begin with it, as
// bits in table order.
constexpr std::array<quint16, 128> startsByFirstLetter = [] {
    std::array<quint16, 128> bits{};
    for (std::size_t k = 0; k < tagStarts.size(); ++k)
        bits[std::size_t(tagStarts[k].text[0].unicode())] |= quint16(1u << k);
    return bits;
}();

// Inline: a call into the library per tag costs a third of the whole scan.
bool startsWith(QStringView text, QLatin1StringView start)
{
    if (text.size() < start.size())
        return false;
    for (qsizetype k = 0; k < start.size(); ++k) {
        if (text[k] != start[k])
            return false;
    }
    return true;
}

} // namespace

qint32 StringTagText::indexOf(char16_t c, qint32 from)
{
    // Tags and the text between them are mostly short: a few characters are
    // looked at directly before the search is handed to the vectorised one.
    const qsizetype directEnd = std::min(text_.size(), qsizetype(from) + 16);
    qsizetype at = from;
    for (; at < directEnd; ++at) {
        if (text_.utf16()[at] == c)
            return qint32(at);
    }
    return at < text_.size() ? qint32(text_.indexOf(QChar(c), at)) : -1;
}

QStringView StringTagText::peek(qint32 pos, qint32 n)
{
    return text_.sliced(pos, std::min(qsizetype(n), text_.size() - pos));
}

namespace TagHighlighter {

quint32 colourOfTag(QStringView afterOpen)
{
    if (afterOpen.isEmpty() || afterOpen.front().unicode() >= startsByFirstLetter.size())
        return tagColour;
    for (auto bits = startsByFirstLetter[afterOpen.front().unicode()]; bits != 0; bits &= bits - 1) {
        const TagStart &start = tagStarts[std::size_t(std::countr_zero(bits))];
        if (startsWith(afterOpen, start.text))
            return start.colour;
    }
    return tagColour;
}

std::optional<std::vector<ColourRun>> colourRuns(QStringView text)
{
    StringTagText source(text);
    auto change = TagColouring().colourAll(source);
    if (!change)
        return std::nullopt;
    return std::move(change->runs);
}

} // namespace TagHighlighter
