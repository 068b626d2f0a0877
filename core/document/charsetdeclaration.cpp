/*
 * Looks through the tags at the start of an HTML text for the charset that a meta element names.
 * One scanner walks the tags and hands them to a callback, which picks out the meta or the head
 * tag. The scan's result tells a hit or the end of the head from running out of text, and
 * isDecidedBy rests on that difference.
 */
#include "core/document/charsetdeclaration.h"

#include <QRegularExpression>

namespace {

enum class Scan { Visited, HeadEnded, TextEnded };

// Calls visit(tagStart, tagEnd) for each tag of the head outside comments
// until it returns true or the head ends; tells which came first. A scan
// that met the end of the text may go on in a longer one.
template <typename Visit>
Scan forEachHeadTag(QStringView text, Visit visit)
{
    text = text.first(std::min(text.size(), CharsetDeclaration::searchedLength));
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        const QStringView rest = text.sliced(at);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), at + 4);
            if (close < 0)
                return Scan::TextEnded;
            // This is the comment's closing ">", so the next search starts right behind it.
            at = close + 2;
            continue;
        }
        if (rest.startsWith(QLatin1String("</head"), Qt::CaseInsensitive)
            || rest.startsWith(QLatin1String("<body"), Qt::CaseInsensitive))
            return Scan::HeadEnded;
        const qsizetype end = text.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            return Scan::TextEnded;
        if (visit(at, end + 1))
            return Scan::Visited;
        at = end;
    }
    return Scan::TextEnded;
}

bool isTagNamed(QStringView tag, QLatin1String name)
{
    if (!tag.startsWith(name, Qt::CaseInsensitive))
        return false;
    // A tag no longer than the name is treated as if ">" followed. The check keeps <header> from
    // passing for <head>, as an "e" follows the name.
    const QChar after = tag.size() > name.size() ? tag[name.size()] : QLatin1Char('>');
    return after.isSpace() || after == QLatin1Char('>') || after == QLatin1Char('/');
}

struct Search {
    std::optional<CharsetDeclaration> found;
    Scan scan;
};

Search search(QStringView text)
{
    // Serves both forms of declaration: in content="text/html; charset=utf-8" the capture starts
    // after the "=" and stops at the quote.
    static const QRegularExpression charset(QStringLiteral(R"(\bcharset\s*=\s*["']?\s*([^\s"'>;/]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::optional<CharsetDeclaration> found;
    const Scan scan = forEachHeadTag(text, [&](qsizetype start, qsizetype end) {
        const QStringView tag = text.sliced(start, end - start);
        if (!isTagNamed(tag, QLatin1String("<meta")))
            return false;
        const QRegularExpressionMatch match = charset.match(tag);
        if (!match.hasMatch())
            return false;
        const QString name = match.captured(1);
        // The match counts from the tag's start, so that is added to get a position in the text.
        found = CharsetDeclaration{start + match.capturedStart(1), name.size(), name,
                                   DocumentCodec::encodingOfCharset(name)};
        return true;
    });
    return {found, scan};
}

} // namespace

std::optional<CharsetDeclaration> CharsetDeclaration::find(QStringView text)
{
    return search(text).found;
}

std::optional<qsizetype> CharsetDeclaration::insertionPoint(QStringView text)
{
    std::optional<qsizetype> point;
    forEachHeadTag(text, [&](qsizetype start, qsizetype end) {
        if (isTagNamed(text.sliced(start, end - start), QLatin1String("<head")))
            point = end;
        return point.has_value();
    });
    return point;
}

bool CharsetDeclaration::isDecidedBy(QStringView head)
{
    // Text added after a hit or after the head's end cannot change the result.
    return search(head).scan != Scan::TextEnded;
}

QString CharsetDeclaration::element(TextEncoding encoding)
{
    return QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
        .arg(DocumentCodec::charsetName(encoding));
}
