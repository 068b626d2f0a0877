/*
 * Finds the words of a page that spelling checks. find() has the markup model split the page into
 * pieces and passes those of kind Text to addWordsOfRun(), which scans a run once from left to
 * right and appends its words, with positions counted in the whole text.
 */
#include "core/checking/textwords.h"

#include "core/markup/markupmodel.h"

namespace {

// Characters that join two runs of letters into one word.
bool isJoiner(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A word that touches "@", "/", "\" or "_", or a dot with more name behind
// it, belongs to an address or a file name.
bool isPartOfName(QStringView text, qsizetype start, qsizetype end)
{
    // Looks into the whole text, beyond the run. Outside the text it gives a null QChar, which is
    // neither a mark nor a letter, so a word at either edge is kept.
    const auto at = [&](qsizetype i) { return i >= 0 && i < text.size() ? text[i] : QChar(); };
    const auto isNameMark = [](QChar c) {
        return c == QLatin1Char('@') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_');
    };
    // In "index.html" the dot has a letter on both sides, so both halves are dropped; "end."
    // before a space stays a word.
    const bool dotBefore = at(start - 1) == QLatin1Char('.') && at(start - 2).isLetterOrNumber();
    const bool dotAfter = at(end) == QLatin1Char('.') && at(end + 1).isLetterOrNumber();
    return isNameMark(at(start - 1)) || isNameMark(at(end)) || dotBefore || dotAfter;
}

} // namespace

void TextWords::addWordsOfRun(QStringView text, qsizetype from, qsizetype to, std::vector<TextWord> &words)
{
    qsizetype i = from;
    while (i < to) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digits = false;
        while (i < to) {
            if (isWordCharacter(text[i])) {
                digits = digits || text[i].isDigit();
                ++i;
            } else if (isJoiner(text[i]) && i + 1 < to && text[i + 1].isLetter()) {
                // "well-known" stays one word, while "a--b" gives "a" and "b", as the first hyphen
                // has no letter right behind it.
                ++i;
            } else {
                break;
            }
        }
        if (!digits && !isPartOfName(text, start, i))
            words.push_back({start, i - start});
    }
}

std::vector<TextWord> TextWords::find(QStringView text)
{
    MarkupModel model;
    model.read(TextParts(text));
    std::vector<TextWord> words;
    for (const MarkupModel::Piece &piece : model.pieces(0, int(text.size()))) {
        if (piece.kind == MarkupModel::Kind::Text)
            addWordsOfRun(text, piece.start, piece.end, words);
    }
    return words;
}

bool TextWords::mayBeInWord(QChar c)
{
    return isWordCharacter(c) || isJoiner(c);
}
