#pragma once
// The words of a page's text that spelling looks at: runs of letters, with
// hyphens and apostrophes inside, in the page's text as its markup model
// tells it; not those with digits or those that are part of an address or a
// file name.

#include <QStringView>

#include <vector>

struct TextWord {
    qsizetype start;
    qsizetype length;
    bool operator==(const TextWord &) const = default;
};

namespace TextWords {

// The words of a whole page.
std::vector<TextWord> find(QStringView text);

// Adds the words of the run from..to of page text; the characters of text
// around the run, up to nameContext of them each side, tell a word that is
// part of a name.
void addWordsOfRun(QStringView text, qsizetype from, qsizetype to, std::vector<TextWord> &words);
constexpr int nameContext = 2;
// Whether a character may be part of a word, or join two runs of letters
// into one: a run cut at any other holds the same words.
bool mayBeInWord(QChar c);

} // namespace TextWords
