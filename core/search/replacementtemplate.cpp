/*
 * Splits the replacement text once into pieces, each a literal run, a group number or a group
 * name, so that a match only has to walk them. The constructor does the parsing; appendTo and
 * expand just read the pieces, so one template serves match after match.
 */
#include "core/search/replacementtemplate.h"

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

ReplacementTemplate::ReplacementTemplate(const QString &text, const SearchPattern &pattern,
                                         const QString &lineBreak)
{
    if (pattern.options().regularExpression)
        parse(text, pattern.expression().captureCount(), lineBreak);
    else
        addLiteral(text);
}

void ReplacementTemplate::addLiteral(QStringView text)
{
    // An empty piece would look like a group with an empty name to appendTo.
    if (text.isEmpty())
        return;
    // Literal text runs on in the last piece unless that is a group, whose literal is empty:
    // "a$$b" ends as the one piece "a$b".
    if (pieces_.empty() || pieces_.back().literal.isEmpty())
        pieces_.push_back({});
    pieces_.back().literal += text;
}

void ReplacementTemplate::parse(const QString &text, int groupCount, const QString &lineBreak)
{
    const auto group = [this](int number) { pieces_.push_back({QString(), number, QString()}); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Null at the end of the text, so a last "\" or "$" falls through to the final branch and
        // stays as written.
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'\\' && !after.isNull()) {
            ++i;
            if (isDigit(after))
                group(after.digitValue());
            else if (after == u'n')
                addLiteral(lineBreak);
            else if (after == u't')
                addLiteral(u"\t");
            else if (after == u'\\')
                addLiteral(u"\\");
            else
                addLiteral(QStringView(text).sliced(i - 1, 2));
        } else if (c == u'$' && after == u'$') {
            addLiteral(u"$");
            ++i;
        } else if (c == u'$' && after == u'&') {
            group(0);
            ++i;
        } else if (c == u'$' && isDigit(after)) {
            // Two digits when there are that many groups.
            int number = after.digitValue();
            ++i;
            // With 12 groups "$12" is group 12; with 3 it is group 1 followed by a literal "2".
            if (i + 1 < text.size() && isDigit(text[i + 1])
                && number * 10 + text[i + 1].digitValue() <= groupCount)
                number = number * 10 + text[++i].digitValue();
            group(number);
        } else if (c == u'$' && after == u'{' && text.indexOf(u'}', i + 2) > i + 2) {
            // The name has at least one character here; "${}" or an unclosed "${" stays literal.
            const qsizetype close = text.indexOf(u'}', i + 2);
            pieces_.push_back({QString(), -1, text.sliced(i + 2, close - i - 2)});
            i = close;
        } else {
            addLiteral(QStringView(text).sliced(i, 1));
        }
    }
}

void ReplacementTemplate::appendTo(QString &out, QStringView text, const TextMatch &match) const
{
    // The whole match comes from text, not from the captures, because find may have widened it to
    // a full CR LF. A group that does not exist or captured nothing adds nothing.
    for (const Piece &piece : pieces_) {
        if (!piece.literal.isEmpty())
            out += piece.literal;
        else if (piece.group == 0)
            out += text.sliced(match.start, match.length);
        else if (piece.group > 0)
            out += match.groups.capturedView(piece.group);
        else
            out += match.groups.capturedView(piece.name);
    }
}

QString ReplacementTemplate::expand(QStringView text, const TextMatch &match) const
{
    QString out;
    appendTo(out, text, match);
    return out;
}
