/*
 * Turns the pieces of a markup model into colour runs for one stretch of text, and lays one set of
 * runs over another. Pieces are taken in order and handed to a collector, which cuts them to the
 * stretch and joins neighbours of one colour. Tags are split further, into punctuation, attribute
 * names and values. Page text adds no run.
 */
#include "core/colouring/markupcolours.h"

#include "core/markup/markupmodel.h"

#include <algorithm>
#include <array>

namespace MarkupColours {

namespace {

constexpr quint32 rgb(quint32 red, quint32 green, quint32 blue)
{
    // Red goes in the low byte: rgb(0x1F, 0x3F, 0xBF) gives 0x00BF3F1F.
    return red | green << 8 | blue << 16;
}

// Each at least 4.5 to 1 on white, no two of one hue.
constexpr std::array<quint32, std::size_t(Part::Count)> colours{
    rgb(0x1F, 0x3F, 0xBF), // Tag: blue
    rgb(0x9C, 0x4A, 0x00), // AttributeName: brown
    rgb(0xC2, 0x18, 0x5B), // AttributeValue: crimson
    rgb(0x2E, 0x7D, 0x32), // Comment: green
    rgb(0x6A, 0x1B, 0x9A), // Doctype: purple
    rgb(0x00, 0x79, 0x6B), // Reference: teal
    rgb(0x45, 0x5A, 0x64), // ScriptOrStyle: slate
};

// Collects runs in order, cut to [from, to).
class Runs
{
public:
    Runs(int from, int to) : from_(from), to_(to) {}

    void add(int start, int end, Part part)
    {
        // Callers may pass ranges that are empty or reach outside the stretch; what is left of
        // them after the cut is kept, and an empty rest is dropped.
        start = std::max(start, from_);
        end = std::min(end, to_);
        if (start >= end)
            return;
        const quint32 colour = colourOf(part);
        // Only the last run is looked at, so ranges must come in text order to be joined and to
        // keep the list sorted.
        if (!runs_.empty() && runs_.back().end() == start && runs_.back().colour == colour)
            runs_.back().length = end - runs_.back().start;
        else
            runs_.push_back({start, end - start, colour, false});
    }
    std::vector<ColourRun> take() { return std::move(runs_); }

private:
    int from_;
    int to_;
    std::vector<ColourRun> runs_;
};

// A tag: its name and punctuation in the tag's colour, each attribute's
// name and value (quotes included) in theirs.
void addTag(Runs &out, const MarkupModel &model, const TextParts &text, const MarkupModel::Piece &piece)
{
    // pos is the end of what has been coloured so far. For <a href="x"> at 0 the runs are [0, 3)
    // tag, [3, 7) name, [7, 8) tag for the equals sign, [8, 11) value with its quotes, and [11,
    // 12) tag.
    int pos = piece.start;
    for (const HtmlTokenizer::Attribute &attribute : model.attributes(text, piece.tag)) {
        out.add(pos, attribute.nameStart, Part::Tag);
        out.add(attribute.nameStart, attribute.nameEnd, Part::AttributeName);
        pos = attribute.nameEnd;
        // Without a value pos stays at the end of the name, so what follows takes the tag's
        // colour.
        if (attribute.valueStart < 0)
            continue;
        const bool quoted = attribute.quote != 0;
        const int valueFrom = quoted ? attribute.valueStart - 1 : attribute.valueStart;
        // An unclosed quote has no closing character to include; the bound is tested first because
        // the value may end with the text.
        const bool closed = quoted && attribute.valueEnd < text.size() && text.at(attribute.valueEnd) == attribute.quote;
        const int valueTo = closed ? attribute.valueEnd + 1 : attribute.valueEnd;
        out.add(pos, valueFrom, Part::Tag);
        out.add(valueFrom, valueTo, Part::AttributeValue);
        pos = valueTo;
    }
    out.add(pos, piece.end, Part::Tag);
}

} // namespace

quint32 colourOf(Part part)
{
    // Part::Count is no colour, and at() throws for it.
    return colours.at(std::size_t(part));
}

std::vector<ColourRun> runs(const MarkupModel &model, const TextParts &text, int from, int to)
{
    using Kind = MarkupModel::Kind;
    Runs out(from, to);
    if (from >= to)
        return {};
    for (const MarkupModel::Piece &piece : model.pieces(from, to)) {
        switch (piece.kind) {
        case Kind::Text:
            break;
        case Kind::StartTag:
        case Kind::EndTag:
            // The collector would drop a tag outside the stretch anyway; testing here saves
            // working out its attributes.
            if (piece.start < to && piece.end > from)
                addTag(out, model, text, piece);
            break;
        case Kind::RawText:
            out.add(piece.start, piece.end, Part::ScriptOrStyle);
            break;
        case Kind::Comment:
        case Kind::BogusComment:
            out.add(piece.start, piece.end, Part::Comment);
            break;
        case Kind::Doctype:
            out.add(piece.start, piece.end, Part::Doctype);
            break;
        case Kind::Reference:
            out.add(piece.start, piece.end, Part::Reference);
            break;
        }
    }
    return out.take();
}

std::vector<ColourRun> overlaid(const std::vector<ColourRun> &base, const std::vector<ColourRun> &over)
{
    if (over.empty())
        return base;
    ColourModel model;
    model.assign(base);
    // Each run replaces just its own range: a base run [0, 10) under a run [4, 6) of another look
    // leaves [0, 4) and [6, 10) as they were.
    for (const ColourRun &run : over)
        model.replace(run.start, run.end(), {run});
    return model.runs();
}

} // namespace MarkupColours
