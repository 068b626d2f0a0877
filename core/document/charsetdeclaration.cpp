#include "core/document/charsetdeclaration.h"

#include <QRegularExpression>

namespace {

// Calls visit(tagStart, tagEnd) for each tag of the head outside comments
// until it returns true or the head ends; returns what the last call returned.
template <typename Visit>
bool forEachHeadTag(QStringView text, Visit visit)
{
    text = text.first(std::min(text.size(), CharsetDeclaration::searchedLength));
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        const QStringView rest = text.sliced(at);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), at + 4);
            if (close < 0)
                return false;
            at = close + 2;
            continue;
        }
        if (rest.startsWith(QLatin1String("</head"), Qt::CaseInsensitive)
            || rest.startsWith(QLatin1String("<body"), Qt::CaseInsensitive))
            return false;
        const qsizetype end = text.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            return false;
        if (visit(at, end + 1))
            return true;
        at = end;
    }
    return false;
}

bool isTagNamed(QStringView tag, QLatin1String name)
{
    if (!tag.startsWith(name, Qt::CaseInsensitive))
        return false;
    const QChar after = tag.size() > name.size() ? tag[name.size()] : QLatin1Char('>');
    return after.isSpace() || after == QLatin1Char('>') || after == QLatin1Char('/');
}

} // namespace

std::optional<CharsetDeclaration> CharsetDeclaration::find(QStringView text)
{
    static const QRegularExpression charset(QStringLiteral(R"(\bcharset\s*=\s*["']?\s*([^\s"'>;/]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::optional<CharsetDeclaration> found;
    forEachHeadTag(text, [&](qsizetype start, qsizetype end) {
        const QStringView tag = text.sliced(start, end - start);
        if (!isTagNamed(tag, QLatin1String("<meta")))
            return false;
        const QRegularExpressionMatch match = charset.match(tag);
        if (!match.hasMatch())
            return false;
        const QString name = match.captured(1);
        found = CharsetDeclaration{start + match.capturedStart(1), name.size(), name,
                                   DocumentCodec::encodingOfCharset(name)};
        return true;
    });
    return found;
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

QString CharsetDeclaration::element(TextEncoding encoding)
{
    return QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
        .arg(DocumentCodec::charsetName(encoding));
}
