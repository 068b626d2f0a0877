#include "core/search/replaceall.h"

#include "core/document/document.h"

#include <utility>

namespace {

qsizetype lineStartOf(QStringView text, qsizetype pos)
{
    return pos == 0 ? 0 : text.lastIndexOf(u'\n', pos - 1) + 1;
}

// Where the line that holds pos ends, before its line break.
qsizetype lineEndOf(QStringView text, qsizetype pos, bool crLf)
{
    const qsizetype lf = text.indexOf(u'\n', pos);
    return lf < 0 ? text.size() : lf - (crLf ? 1 : 0);
}

} // namespace

ReplaceAll::Result ReplaceAll::run(Document &document, QStringView text, const SearchPattern &pattern,
                                   const ReplacementTemplate &replacement, TextRange range,
                                   QTextCursor undoFrom)
{
    Result result;
    const bool crLf = document.format().lineBreak == LineBreak::CrLf;
    std::vector<LineEdit> edits = lineEdits(text, crLf, pattern, replacement, range, result);
    if (!edits.empty())
        apply(document, text, crLf, edits, std::move(undoFrom));
    return result;
}

std::vector<ReplaceAll::LineEdit> ReplaceAll::lineEdits(QStringView text, bool crLf,
                                                        const SearchPattern &pattern,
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
            edit.end = lineEndOf(text, match->end(), crLf);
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

void ReplaceAll::apply(Document &document, QStringView text, bool crLf, std::vector<LineEdit> &edits,
                       QTextCursor undoFrom)
{
    // A text() position less the CR LF breaks before it is a position of the
    // text document; they are counted on the way.
    qsizetype counted = 0;
    qsizetype breaksBefore = 0;
    const auto documentPosition = [&](qsizetype pos) {
        if (crLf) {
            breaksBefore += text.sliced(counted, pos - counted).count(u'\n');
            counted = pos;
        }
        return pos - breaksBefore;
    };
    undoFrom.beginEditBlock();
    QTextCursor edit(document.textDocument());
    edit.setPosition(int(documentPosition(edits.front().start)));
    QTextCharFormat format = edit.charFormat();
    // Not the mark of a character the document holds in its stead.
    format.clearProperty(QTextFormat::ObjectType);
    qsizetype shift = 0; // how far the edits so far moved what follows them
    for (LineEdit &line : edits) {
        const qsizetype start = documentPosition(line.start);
        const qsizetype end = documentPosition(line.end);
        const QString documentText = document.toDocumentText(std::exchange(line.text, QString()));
        edit.setPosition(int(start + shift));
        edit.setPosition(int(end + shift), QTextCursor::KeepAnchor);
        edit.insertText(documentText, format);
        shift += documentText.size() - (end - start);
    }
    undoFrom.endEditBlock();
}
