/*
 * Finds the words touching a stretch by reading just the nearby part of each text piece, not the
 * whole document. The markup model tells which pieces are page text, and TextWords splits them
 * into words. Nothing is cached between calls, so each call reads the markup as it is then.
 */
#include "core/checking/documentwords.h"

#include "core/checking/textwords.h"
#include "core/markup/documentmarkup.h"

#include <algorithm>

// The markup is kept as a plain pointer and must outlive the calls to wordsIn.
DocumentWords::DocumentWords(const DocumentMarkup *markup, QObject *parent) : QObject(parent), markup_(markup) {}

std::vector<DocumentWords::Word> DocumentWords::wordsIn(int from, int to) const
{
    const MarkupModel &model = markup_->model();
    const TextParts text = markup_->text();
    // Clamping to against from turns a reversed stretch into an empty one.
    from = std::clamp(from, 0, text.size());
    to = std::clamp(to, from, text.size());
    std::vector<Word> words;
    for (const MarkupModel::Piece &piece : model.pieces(from, to)) {
        if (piece.kind != MarkupModel::Kind::Text)
            continue;
        // Of a long piece only the part around the stretch, out to whole words.
        int start = std::max(piece.start, from);
        int end = std::min(piece.end, to);
        while (start > piece.start && TextWords::mayBeInWord(QChar(text.at(start - 1))))
            --start;
        while (end < piece.end && TextWords::mayBeInWord(QChar(text.at(end))))
            ++end;
        // The characters next to the run tell a word that is part of a name.
        const int around = std::max(0, start - TextWords::nameContext);
        const QString near = text.mid(around, std::min(text.size(), end + TextWords::nameContext) - around);
        std::vector<TextWord> found;
        TextWords::addWordsOfRun(near, start - around, end - around, found);
        for (const TextWord &word : found) {
            const int position = around + int(word.start);
            // Widening and context can bring in words outside the half-open stretch. For 10..20, a
            // word at 8 of length 4 stays, while one at 5 of length 5 ends at 10 and is dropped.
            if (position < to && position + word.length > from)
                words.push_back({position, near.mid(word.start, word.length)});
        }
    }
    return words;
}
