#include "core/search/textsearch.h"

#include "core/document/document.h"
#include "core/search/foldedpattern.h"

#include <algorithm>

namespace {

// How much of the document, from the search start, shows which unit is rare.
constexpr qsizetype sampleSize = 4096;

// Where a match ends: a document position and, at a block break, which
// character of the line break text.
struct MatchEnd {
    qsizetype position;
    qsizetype inBreak;
};

// Runs a pattern over the document's characters, a block break read as what
// it is in text(): a line break, or nothing for a soft break. Where no match is under way it skips ahead to
// the next place where the pattern's rarest unit could stand.
class DocumentScan
{
public:
    // The sample is a stretch of the document that shows which unit is rare.
    DocumentScan(const Document &document, const FoldedPattern &pattern, QStringView lineBreak, QStringView sample)
        : document_(document)
        , pattern_(pattern)
        , anchor_(rarestUnit(pattern, sample))
        , starters_(FoldedPattern::unitsFoldingTo(pattern.at(anchor_)))
    {
        if (std::any_of(lineBreak.begin(), lineBreak.end(), [&](QChar c) {
                return FoldedPattern::fold(c.unicode()) == pattern.at(anchor_);
            }))
            starters_.push_back(QChar::ParagraphSeparator);
        nextStarter_.resize(starters_.size());
    }

    // Scans part from index begin; base is the part's document position and
    // skip the number of line break characters to pass over at begin.
    std::optional<MatchEnd> scan(QStringView part, qsizetype base, qsizetype begin, qsizetype skip)
    {
        std::fill(nextStarter_.begin(), nextStarter_.end(), -1);
        for (qsizetype i = begin; i < part.size(); ++i) {
            if (matched_ == 0 && skip == 0) {
                i = std::max(i, matchStartBefore(part, base, nextStarter(part, i + anchor_)));
                if (i >= part.size())
                    break;
            }
            if (const auto end = feed(part[i].unicode(), base + i, skip))
                return MatchEnd{base + i, *end};
            skip = 0;
        }
        return std::nullopt;
    }

private:
    // The index of the pattern unit least often seen in the sample. A pattern
    // with a line break keeps to its first unit: a block break is one
    // document character but may stand for two of the pattern.
    static qsizetype rarestUnit(const FoldedPattern &pattern, QStringView sample)
    {
        constexpr qsizetype considered = 16;
        const qsizetype count = std::min(pattern.size(), considered);
        for (qsizetype k = 0; k < pattern.size(); ++k) {
            if (pattern.at(k) == u'\r' || pattern.at(k) == u'\n')
                return 0;
        }
        std::vector<qsizetype> seen(std::size_t(count), 0);
        for (const QChar c : sample) {
            const char16_t folded = FoldedPattern::fold(c.unicode());
            for (qsizetype k = 0; k < count; ++k) {
                if (pattern.at(k) == folded)
                    ++seen[std::size_t(k)];
            }
        }
        return std::min_element(seen.begin(), seen.end()) - seen.begin();
    }

    bool isSoftBreak(QStringView part, qsizetype base, qsizetype i) const
    {
        return part[i] == QChar::ParagraphSeparator && document_.isSoftBreak(int(base + i));
    }

    // Where a match whose anchor unit is at an index would start: anchor_
    // characters of text() before it, soft breaks passed over.
    qsizetype matchStartBefore(QStringView part, qsizetype base, qsizetype anchorAt) const
    {
        qsizetype at = anchorAt;
        for (qsizetype units = 0; units < anchor_ && at > 0;) {
            --at;
            if (!isSoftBreak(part, base, at))
                ++units;
        }
        return at;
    }

    // Feeds one document character at a position; the index of its text
    // character that completes a match, if one does.
    std::optional<qsizetype> feed(char16_t unit, qsizetype position, qsizetype skip)
    {
        if (unit != QChar::ParagraphSeparator) {
            matched_ = pattern_.step(matched_, FoldedPattern::fold(unit));
            return matched_ == pattern_.size() ? std::optional<qsizetype>(0) : std::nullopt;
        }
        const QStringView breakText = document_.breakTextAt(int(position));
        for (qsizetype k = skip; k < breakText.size(); ++k) {
            matched_ = pattern_.step(matched_, breakText[k].unicode());
            if (matched_ == pattern_.size())
                return k;
        }
        return std::nullopt;
    }

    // The nearest index at or after from that holds a unit the anchor allows.
    qsizetype nextStarter(QStringView part, qsizetype from)
    {
        qsizetype nearest = part.size();
        for (std::size_t k = 0; k < starters_.size(); ++k) {
            if (nextStarter_[k] < from) {
                const qsizetype found = part.indexOf(QChar(starters_[k]), from);
                nextStarter_[k] = found < 0 ? part.size() : found;
            }
            nearest = std::min(nearest, nextStarter_[k]);
        }
        return nearest;
    }

    const Document &document_;
    const FoldedPattern &pattern_;
    qsizetype anchor_;
    std::vector<char16_t> starters_;
    std::vector<qsizetype> nextStarter_;
    qsizetype matched_ = 0;
};

} // namespace

TextSearch::TextSearch(const Document *document)
    : document_(document)
{
}

std::optional<qint32> TextSearch::find(const QString &text, qint32 from)
{
    from = std::max(from, 0);
    const qint32 length = document_->textLength();
    if (text.isEmpty())
        return from < length ? std::optional<qint32>(from) : std::nullopt;
    if (from > length - text.size())
        return std::nullopt;

    // A start inside a CR LF begins the scan within its block break.
    const int start = document_->toDocumentPosition(from);
    const qsizetype skip = from - document_->toTextPosition(start);
    const auto [before, after] = document_->rawParts();
    const QStringView rest = start < before.size() ? before.sliced(start)
                                                   : after.sliced(start - before.size());
    const FoldedPattern pattern(text);
    const QString lineBreak = document_->lineBreakText();
    DocumentScan scan(*document_, pattern, lineBreak, rest.first(std::min(rest.size(), sampleSize)));
    std::optional<MatchEnd> end;
    if (start < before.size())
        end = scan.scan(before, 0, start, skip);
    if (!end)
        end = scan.scan(after, before.size(), std::max<qsizetype>(start - before.size(), 0),
                        start < before.size() ? 0 : skip);
    if (!end)
        return std::nullopt;
    return document_->toTextPosition(int(end->position)) + qint32(end->inBreak) - qint32(text.size()) + 1;
}
