#include "core/typography/typographer.h"

#include <algorithm>

namespace {

using Replacement = TextReplacement;
using Typographer::TextRun;

const QString noBreakSpace = QStringLiteral("&nbsp;");

constexpr char16_t straightQuote = u'"';
constexpr char16_t hyphen = u'-';
constexpr char16_t dash = u'—';
constexpr char16_t ellipsis = u'…';
constexpr char16_t numberSign = u'№';

// The quotes by depth: the outer pair, and the pair inside it.
struct QuotePair {
    char16_t open;
    char16_t close;
};
constexpr QuotePair outerQuotes{u'«', u'»'};
constexpr QuotePair innerQuotes{u'„', u'“'};

// Characters after which a quote opens.
constexpr std::u16string_view opensAfter = u"([{«„—–-/";

bool isCyrillicLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Cyrillic;
}

// A run's character at i, or none (0) outside the run.
struct RunText {
    QStringView text;
    TextRun run;
    char16_t at(qsizetype i) const { return i >= run.from && i < run.to ? text[i].unicode() : 0; }
};

bool isSpace(char16_t c)
{
    return c != 0 && QChar(c).isSpace();
}

// Whether the page's text before a run ends a word: the run starts the
// text, follows a tag or a no-break space.
bool wordEndsBefore(QStringView text, qsizetype from)
{
    return from == 0 || text[from - 1] == u'>' || text.first(from).endsWith(noBreakSpace);
}

// Whether a word may start at i: what stands before it is no part of a word.
bool startsWord(const RunText &run, qsizetype i)
{
    if (i == run.run.from)
        return wordEndsBefore(run.text, i);
    const QChar before = run.text[i - 1];
    return !before.isLetterOrNumber() && before != u'-' && before != u'\'' && before != u'’';
}

// A space at i that parts two words of the run: it binds them.
bool bindsWords(const RunText &run, qsizetype i)
{
    return run.at(i) == u' ' && run.at(i + 1) != 0 && !isSpace(run.at(i + 1)) && run.at(i + 1) != hyphen;
}

// One- and two-letter Russian words, and "№", are bound to the next word.
void bindShortWords(const RunText &run, std::vector<Replacement> &out)
{
    for (qsizetype i = run.run.from; i < run.run.to; ++i) {
        if (run.at(i) == numberSign) {
            if (bindsWords(run, i + 1))
                out.push_back({i + 1, 1, noBreakSpace});
            continue;
        }
        if (!isCyrillicLetter(run.text[i]) || !startsWord(run, i))
            continue;
        qsizetype end = i;
        while (end < run.run.to && run.text[end].isLetter())
            ++end;
        if (end - i <= 2 && bindsWords(run, end))
            out.push_back({end, 1, noBreakSpace});
        i = end - 1;
    }
}

// " - " becomes "&nbsp;— "; after a no-break space already there, the hyphen
// alone becomes the dash.
void makeDashes(const RunText &run, std::vector<Replacement> &out)
{
    for (qsizetype i = run.run.from; i < run.run.to; ++i) {
        if (run.at(i) != hyphen || run.at(i + 1) != u' ')
            continue;
        if (run.at(i - 1) == u' ')
            out.push_back({i - 1, 2, noBreakSpace + QChar(dash)});
        else if (i == run.run.from && run.text.first(i).endsWith(noBreakSpace))
            out.push_back({i, 1, QString(QChar(dash))});
    }
}

// Exactly three dots.
void makeEllipses(const RunText &run, std::vector<Replacement> &out)
{
    for (qsizetype i = run.run.from; i + 2 < run.run.to; ++i) {
        if (run.text.sliced(i, 3) != u"..." || run.at(i - 1) == u'.' || run.at(i + 3) == u'.')
            continue;
        out.push_back({i, 3, QString(QChar(ellipsis))});
        i += 2;
    }
}

// The quotes of the runs, straight ones paired by where they stand and the
// «» already written by each other; a straight pair becomes «» outside any
// other pair and „“ inside one. A straight quote without a partner stays.
class Quotes
{
public:
    void read(const RunText &run)
    {
        for (qsizetype i = run.run.from; i < run.run.to; ++i) {
            const char16_t c = run.at(i);
            if (c == outerQuotes.open)
                open_.push_back({i, false});
            else if (c == outerQuotes.close)
                close(i, false);
            else if (c == straightQuote)
                readStraight(run, i);
        }
    }

    void write(std::vector<Replacement> &out)
    {
        std::sort(pairs_.begin(), pairs_.end(), [](const Pair &a, const Pair &b) { return a.open < b.open; });
        std::vector<qsizetype> enclosing; // the closing positions of the pairs around
        for (const Pair &pair : pairs_) {
            while (!enclosing.empty() && enclosing.back() < pair.open)
                enclosing.pop_back();
            if (pair.straight) {
                const QuotePair &quotes = enclosing.empty() ? outerQuotes : innerQuotes;
                out.push_back({pair.open, 1, QString(QChar(quotes.open))});
                out.push_back({pair.close, 1, QString(QChar(quotes.close))});
            }
            enclosing.push_back(pair.close);
        }
    }

private:
    struct Open {
        qsizetype position;
        bool straight;
    };
    struct Pair {
        qsizetype open;
        qsizetype close;
        bool straight;
    };

    void readStraight(const RunText &run, qsizetype i)
    {
        const char16_t before = run.at(i - 1);
        const char16_t after = run.at(i + 1);
        const bool mayOpen = (before == 0 || isSpace(before) || opensAfter.find(before) != std::u16string_view::npos)
                             && !isSpace(after);
        const bool mayClose = !isSpace(before) && (after == 0 || !QChar(after).isLetterOrNumber());
        const bool straightOpen = !open_.empty() && open_.back().straight;
        if (mayClose && (straightOpen || !mayOpen))
            close(i, true);
        else if (mayOpen)
            open_.push_back({i, true});
    }

    void close(qsizetype i, bool straight)
    {
        if (open_.empty() || open_.back().straight != straight)
            return;
        pairs_.push_back({open_.back().position, i, straight});
        open_.pop_back();
    }

    std::vector<Open> open_;
    std::vector<Pair> pairs_;
};

} // namespace

std::vector<TextReplacement> Typographer::corrections(QStringView text, const std::vector<TextRun> &runs)
{
    std::vector<Replacement> found;
    Quotes quotes;
    for (const TextRun &run : runs) {
        const RunText runText{text, run};
        bindShortWords(runText, found);
        makeDashes(runText, found);
        makeEllipses(runText, found);
        quotes.read(runText);
    }
    quotes.write(found);
    // Of corrections that meet, the first and longest stays.
    std::sort(found.begin(), found.end(), [](const Replacement &a, const Replacement &b) {
        return a.position != b.position ? a.position < b.position : a.length > b.length;
    });
    std::vector<Replacement> apart;
    for (Replacement &replacement : found) {
        if (apart.empty() || replacement.position >= apart.back().position + apart.back().length)
            apart.push_back(std::move(replacement));
    }
    return apart;
}
