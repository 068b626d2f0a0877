#include "core/search/replaceall.h"

#include "core/document/document.h"

#include <utility>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

qsizetype lineStartOf(QStringView text, qsizetype pos)
{
    while (pos > 0 && !isLineBreak(text[pos - 1]))
        --pos;
    return pos;
}

// Where the line that holds pos ends, before its line break of any kind.
qsizetype lineEndOf(QStringView text, qsizetype pos)
{
    while (pos < text.size() && !isLineBreak(text[pos]))
        ++pos;
    return pos;
}

} // namespace

ReplaceAll::Result ReplaceAll::run(Document &document, QStringView text, const SearchPattern &pattern,
                                   const ReplacementTemplate &replacement, TextRange range)
{
    Result result;
    std::vector<LineEdit> edits = lineEdits(text, pattern, replacement, range, result);
    if (!edits.empty())
        apply(document, text, edits);
    return result;
}

std::vector<ReplaceAll::LineEdit> ReplaceAll::lineEdits(QStringView text, const SearchPattern &pattern,
                                                        const ReplacementTemplate &replacement,
                                                        TextRange range, Result &result)
{
    std::vector<LineEdit> edits;
    qsizetype copiedTo = 0; // in the last edit's lines, the text up to here is in its new text
    qsizetype lastEnd = 0;
    const auto finishLast = [&] {
        LineEdit &last = edits.back();
        last.text += text.sliced(copiedTo, last.end - copiedTo);
        result.lengthChange += last.text.size() - (last.end - last.start);
    };
    range.end = std::min(range.end, text.size());
    for (auto match = pattern.find(text, range.begin, range.end); match;
         match = pattern.find(text, SearchPattern::continueAfter(text, *match), range.end)) {
        if (edits.empty() || match->start > edits.back().end) {
            if (!edits.empty())
                finishLast();
            const qsizetype start = lineStartOf(text, match->start);
            edits.push_back({start, start, QString()});
            copiedTo = start;
        }
        LineEdit &edit = edits.back();
        if (match->end() > edit.end)
            edit.end = lineEndOf(text, match->end());
        edit.text += text.sliced(copiedTo, match->start - copiedTo);
        replacement.appendTo(edit.text, text, *match);
        copiedTo = match->end();
        lastEnd = match->end();
        ++result.count;
    }
    if (edits.empty())
        return edits;
    finishLast();
    result.endOfLast = lastEnd + result.lengthChange;
    return edits;
}

void ReplaceAll::apply(Document &document, QStringView text, std::vector<LineEdit> &edits)
{
    // A text() position less the CR LF pairs before it is a position of the
    // text document; they are counted on the way (edits never part a pair).
    // With breaks of one kind, every line feed is one of them or none is.
    const bool oneKind = !document.hasMixedLineBreaks();
    const bool crLf = document.format().lineBreak == LineBreak::CrLf;
    const auto pairsIn = [&](QStringView part) -> qsizetype {
        if (oneKind)
            return crLf ? part.count(u'\n') : 0;
        return part.count(u"\r\n");
    };
    qsizetype counted = 0;
    qsizetype pairsBefore = 0;
    const auto documentPosition = [&](qsizetype pos) {
        pairsBefore += pairsIn(text.sliced(counted, pos - counted));
        counted = pos;
        return pos - pairsBefore;
    };
    const Document::EditStep step(document);
    qsizetype shift = 0; // how far the edits so far moved what follows them
    for (LineEdit &line : edits) {
        const qsizetype start = documentPosition(line.start);
        const qsizetype end = documentPosition(line.end);
        shift += document.replaceVerbatim(int(start + shift), int(end + shift), std::exchange(line.text, QString()))
                 - (end - start);
    }
}
