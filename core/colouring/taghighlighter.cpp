#include "core/colouring/taghighlighter.h"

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

// The first c at or after from, or -1. Tags and the text between them are
// mostly short: a few characters are looked at directly before the search
// is handed to the vectorised one.
qsizetype indexOf(QStringView text, char16_t c, qsizetype from)
{
    const qsizetype directEnd = std::min(text.size(), from + 16);
    for (; from < directEnd; ++from) {
        if (text.utf16()[from] == c)
            return from;
    }
    return from < text.size() ? text.indexOf(QChar(c), from) : -1;
}

// Collects the tags in the order they are found; a later tag covers the rest
// of an earlier one that it overlaps.
class RunBuilder
{
public:
    explicit RunBuilder(qsizetype expectedRuns) { runs_.reserve(std::size_t(expectedRuns)); }

    void addTag(qsizetype open, qsizetype close, quint32 colour)
    {
        if (pendingOpen_ >= 0)
            push(std::min(pendingClose_ + 1, open));
        pendingOpen_ = open;
        pendingClose_ = close;
        pendingColour_ = colour;
    }

    std::vector<ColourRun> finish()
    {
        if (pendingOpen_ >= 0)
            push(pendingClose_ + 1);
        return std::move(runs_);
    }

private:
    void push(qsizetype end)
    {
        const int start = int(pendingOpen_);
        if (!runs_.empty() && runs_.back().end() == start && runs_.back().colour == pendingColour_)
            runs_.back().length = int(end) - runs_.back().start;
        else
            runs_.push_back({start, int(end - pendingOpen_), pendingColour_, true});
    }

    std::vector<ColourRun> runs_;
    qsizetype pendingOpen_ = -1;
    qsizetype pendingClose_ = -1;
    quint32 pendingColour_ = 0;
};

} // namespace

namespace TagHighlighter {

// The rule: from a search start s (first 0), find the first "<" at or after
// s and the first ">" at or after it; s moves on by the length of that tag,
// counted from s itself, so while s has not passed the "<" the same tag is
// found again. Here all those repeats are taken in one step, and both
// searches only ever move forward.
std::optional<std::vector<ColourRun>> colourRuns(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype close = text.indexOf(QLatin1Char('>'));
    if (close < 0)
        return std::nullopt;
    RunBuilder builder(size / 16); // about one run in 16 characters of a page
    qsizetype open = -1;
    qsizetype searchStart = 0;
    while (searchStart < size - 1) {
        if (open < searchStart && (open = indexOf(text, u'<', searchStart)) < 0)
            break;
        if (close < open && (close = indexOf(text, u'>', open)) < 0)
            break;
        const qsizetype tagLength = close - open + 1;
        // Found once more for each step of its length that s stays at or before it.
        const qsizetype repeats = open - searchStart < tagLength ? 1 : (open - searchStart) / tagLength + 1;
        searchStart += repeats * tagLength;
        builder.addTag(open, close, colourOfTag(text.sliced(open + 1)));
    }
    return builder.finish();
}

} // namespace TagHighlighter
