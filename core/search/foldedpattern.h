#pragma once
// A search text compared without regard to case: each UTF-16 unit is taken
// by its simple case folding, and matching follows Knuth-Morris-Pratt, so a
// scan never steps back in the text.

#include <QStringView>

#include <string>
#include <vector>

class FoldedPattern
{
public:
    explicit FoldedPattern(QStringView text);

    qsizetype size() const { return qsizetype(folded_.size()); }
    bool isEmpty() const { return folded_.empty(); }
    char16_t at(qsizetype i) const { return folded_[std::size_t(i)]; }

    // The unit compared for c; the editing surface's lone carriage return
    // counts as '\r'.
    static char16_t fold(char16_t c);
    // Every unit whose fold is the given one.
    static std::vector<char16_t> unitsFoldingTo(char16_t folded);

    // The number of pattern units matched after one more folded unit, given
    // the number matched before it; size() means a whole match.
    qsizetype step(qsizetype matched, char16_t folded) const;

private:
    std::u16string folded_;
    std::vector<qsizetype> fallback_;
};
