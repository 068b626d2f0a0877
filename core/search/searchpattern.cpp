/*
 * Wraps the user's text into one expression and keeps match boundaries out of CR LF pairs. The
 * constructor notes how much it put before the text, which errorPosition takes off again. To go
 * through several matches, a caller passes the result of continueAfter to find as the next start;
 * find does the same itself after a match it has to drop.
 */
#include "core/search/searchpattern.h"

#include <algorithm>

namespace {

// Line ends at CR LF, LF and a lone CR, so "$" stands before a whole break.
constexpr QStringView lineEnds = u"(*ANYCRLF)";
// Letters, marks, digits and "_" of every script make up a word.
constexpr QStringView notAfterWord = u"(?<![\\p{L}\\p{M}\\p{N}_])";
// The bounds take in no characters and ask nothing of the text sought: "c++" can be a whole word
// before a space, where \b would fail.
constexpr QStringView notBeforeWord = u"(?![\\p{L}\\p{M}\\p{N}_])";

bool betweenCrAndLf(QStringView text, qsizetype pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1] == u'\r' && text[pos] == u'\n';
}

} // namespace

SearchPattern::SearchPattern(const SearchOptions &options)
    : options_(options)
{
    const QString body = options.regularExpression ? options.text
                                                   : QRegularExpression::escape(options.text);
    // PCRE accepts this setting only at the very start of a pattern.
    QString pattern = lineEnds.toString();
    // The group holds alternatives together: without it, "cat|dog" would be bounded only before
    // "cat" and only after "dog".
    if (options.wholeWord) {
        pattern += notAfterWord;
        pattern += u"(?:";
    }
    prefixLength_ = pattern.size();
    pattern += body;
    if (options.wholeWord) {
        pattern += u')';
        pattern += notBeforeWord;
    }

    QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption
                                               | QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    expression_.setPattern(pattern);
    expression_.setPatternOptions(flags);
    if (expression_.isValid())
        expression_.optimize();
}

qsizetype SearchPattern::errorPosition() const
{
    if (expression_.isValid())
        return 0;
    // For "ab(" without whole word the prefix is 10 long, so an error at offset 13 gives 3, shown
    // as position 4. The clamp covers errors reported outside the user's text.
    const qsizetype inText = expression_.patternErrorOffset() - prefixLength_;
    return std::clamp<qsizetype>(inText, 0, options_.text.size()) + 1;
}

QString SearchPattern::errorText() const
{
    // Qt has an error string for a valid expression too.
    if (expression_.isValid())
        return {};
    return QStringLiteral("Ошибка в выражении, позиция %1: %2")
        .arg(errorPosition())
        .arg(expression_.errorString());
}

std::optional<TextMatch> SearchPattern::find(QStringView text, qsizetype from, qsizetype end) const
{
    if (!isUsable())
        return std::nullopt;
    end = std::clamp<qsizetype>(end, 0, text.size());
    // Cut at end but not at from: lookbehind and "^" still see what precedes from, while "$" and
    // lookahead take end for the end of the text.
    const QStringView searched = text.first(end);
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= end;) {
        QRegularExpressionMatch found = expression_.match(
            searched, at, QRegularExpression::NormalMatch,
            QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!found.hasMatch())
            return std::nullopt;
        qsizetype start = found.capturedStart();
        qsizetype stop = found.capturedEnd();
        // A boundary inside a CR LF takes in the whole break; an empty match
        // there stands before it.
        const bool empty = start == stop;
        if (betweenCrAndLf(text, start))
            --start;
        if (empty)
            stop = start;
        else if (betweenCrAndLf(text, stop))
            ++stop;
        // Widening can push a match out of bounds. In "a\r\nb" from 2, "\n" is found at 2 to 3 and
        // widened to 1 to 3, which starts too early; the scan goes on at 3, by the bounds before
        // widening.
        if (start >= from && stop <= end)
            return TextMatch{start, stop - start, std::move(found)};
        at = continueAfter(text, TextMatch{found.capturedStart(), found.capturedLength(), {}});
    }
    return std::nullopt;
}

qsizetype SearchPattern::continueAfter(QStringView text, const TextMatch &match)
{
    if (match.length > 0)
        return match.end();
    // An empty match must move on or a scan would find it forever. After one at the end of the
    // text this lies past the end, and find returns nothing.
    qsizetype next = match.end() + 1;
    if (betweenCrAndLf(text, next))
        ++next;
    return next;
}
