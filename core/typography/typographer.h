#pragma once
// Russian typography for the text of a page: straight quotes become
// «ёлочки», with „лапки“ inside them; a hyphen between spaces becomes a dash
// bound to the word before it; one- and two-letter words and "№" are bound to
// the word after them; three dots become an ellipsis. Only the page's text
// runs are read and changed, never the markup between them. A no-break space
// is written as &nbsp;, every other character it writes is in Windows-1251,
// and a corrected text has nothing more to correct.

#include <QString>
#include <QStringView>

#include <vector>

namespace Typographer {

// A stretch of the page's text, [from, to) of its positions.
struct TextRun {
    qsizetype from;
    qsizetype to;
};

// A correction: length characters at position give way to text.
struct Replacement {
    qsizetype position;
    qsizetype length;
    QString text;
    bool operator==(const Replacement &) const = default;
};

// The corrections of the runs, which are in order and apart, in the order of
// their positions and apart.
std::vector<Replacement> corrections(QStringView text, const std::vector<TextRun> &runs);

// The text with the corrections made.
QString corrected(QStringView text, const std::vector<Replacement> &replacements);

} // namespace Typographer
