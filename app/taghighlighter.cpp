#include "app/taghighlighter.h"

#include <QLatin1StringView>

#include <array>
#include <initializer_list>

namespace {

constexpr quint32 tagColour = 0x800000; // navy

struct TagKind {
    quint32 colour; // 0x00BBGGRR
    std::initializer_list<QLatin1StringView> starts; // what follows the "<"
};

// Tested in this order; the first match gives the colour.
const std::array<TagKind, 5> tagKinds{{
    {0x15D524, {QLatin1StringView("!--")}},
    {0x0000FF, {QLatin1StringView("font"), QLatin1StringView("/font")}},
    {0x00E6E6, {QLatin1StringView("a href"), QLatin1StringView("/a")}},
    {0x400080, {QLatin1StringView("img src")}},
    {0xFF00FF,
     {QLatin1StringView("table"), QLatin1StringView("/td"), QLatin1StringView("td"),
      QLatin1StringView("/tr"), QLatin1StringView("tr"), QLatin1StringView("/table")}},
}};

bool startsWith(QStringView text, QLatin1StringView start)
{
    if (text.size() < start.size())
        return false;
    for (qsizetype k = 0; k < start.size(); ++k) {
        if (text[k] != QLatin1Char(start[k]))
            return false;
    }
    return true;
}

quint32 colourOfTag(QStringView afterOpen)
{
    for (const TagKind &kind : tagKinds) {
        for (const QLatin1StringView start : kind.starts) {
            if (startsWith(afterOpen, start))
                return kind.colour;
        }
    }
    return tagColour;
}

// Collects the tags in the order they are found; a later tag covers the rest
// of an earlier one that it overlaps.
class RunBuilder
{
public:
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
    qsizetype close = text.indexOf(QLatin1Char('>'));
    if (close < 0)
        return std::nullopt;
    RunBuilder builder;
    qsizetype open = -1;
    qsizetype searchStart = 0;
    while (searchStart < text.size() - 1) {
        if (open < searchStart && (open = text.indexOf(QLatin1Char('<'), searchStart)) < 0)
            break;
        if (close < open && (close = text.indexOf(QLatin1Char('>'), open)) < 0)
            break;
        const qsizetype tagLength = close - open + 1;
        searchStart += ((open - searchStart) / tagLength + 1) * tagLength;
        builder.addTag(open, close, colourOfTag(text.sliced(open + 1)));
    }
    return builder.finish();
}

} // namespace TagHighlighter
