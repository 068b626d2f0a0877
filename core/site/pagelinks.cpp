#include "core/site/pagelinks.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

struct LinkAttribute {
    QLatin1StringView name;
    PageLink::Kind kind;
};
constexpr LinkAttribute linkAttributes[] = {
    {QLatin1StringView("href"), PageLink::Kind::Href},
    {QLatin1StringView("src"), PageLink::Kind::Src},
    {QLatin1StringView("background"), PageLink::Kind::Background},
    {QLatin1StringView("action"), PageLink::Kind::Action},
};

// Elements whose content is text up to their end tag, never markup.
constexpr QLatin1StringView rawTextElements[] = {
    QLatin1StringView("script"), QLatin1StringView("style"),   QLatin1StringView("textarea"),
    QLatin1StringView("title"),  QLatin1StringView("xmp"),     QLatin1StringView("iframe"),
    QLatin1StringView("noembed"), QLatin1StringView("noframes"),
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A tag's or attribute's name, in any letter case.
bool isName(QStringView written, QLatin1StringView name)
{
    return written.size() == name.size() && written.compare(name, Qt::CaseInsensitive) == 0;
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// The few references addresses hold, and numeric ones.
QString decodedReferences(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    static const QHash<QString, QChar> named{{QStringLiteral("amp"), u'&'},  {QStringLiteral("lt"), u'<'},
                                             {QStringLiteral("gt"), u'>'},   {QStringLiteral("quot"), u'"'},
                                             {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), QChar(0xA0)}};
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype end = value[i] == u'&' ? value.indexOf(u';', i) : -1;
        if (end > i + 1 && end - i <= 10) {
            const QStringView name = value.sliced(i + 1, end - i - 1);
            bool numeric = false;
            uint code = 0;
            if (name.startsWith(u'#')) {
                const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
                code = name.sliced(hex ? 2 : 1).toUInt(&numeric, hex ? 16 : 10);
            }
            if (numeric && code > 0 && code <= 0x10FFFF) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                i = end;
                continue;
            }
            if (const auto found = named.constFind(name.toString()); found != named.cend()) {
                out += *found;
                i = end;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

class CssReader
{
public:
    CssReader(QStringView text, qsizetype offset, PageLinks &into) : text_(text), offset_(offset), into_(into) {}

    void read()
    {
        qsizetype at = 0;
        while (at < text_.size()) {
            if (text_.sliced(at).startsWith(u"/*")) {
                const qsizetype end = text_.indexOf(u"*/", at + 2);
                at = end < 0 ? text_.size() : end + 2;
            } else if (startsWithWord(at, u"url(")) {
                at = readUrl(at + 4);
            } else if (startsWithWord(at, u"@import")) {
                at = readImport(at + 7);
            } else {
                ++at;
            }
        }
    }

private:
    bool startsWithWord(qsizetype at, QStringView word) const
    {
        return text_.sliced(at).startsWith(word, Qt::CaseInsensitive)
               && (at == 0 || !(text_[at - 1].isLetterOrNumber() || text_[at - 1] == u'-'));
    }

    void add(PageLink::Kind kind, qsizetype start, qsizetype end)
    {
        into_.links.push_back({kind, text_.sliced(start, end - start).toString(), offset_ + start, end - start});
    }

    // A quoted string at at: where its text ends; none without its closing quote.
    std::optional<qsizetype> quotedEnd(qsizetype at) const
    {
        const QChar quote = text_[at];
        const qsizetype end = text_.indexOf(quote, at + 1);
        return end < 0 ? std::nullopt : std::optional(end);
    }

    qsizetype readUrl(qsizetype at)
    {
        at = skipSpaces(text_, at);
        if (at >= text_.size())
            return at;
        if (text_[at] == u'"' || text_[at] == u'\'') {
            const std::optional<qsizetype> end = quotedEnd(at);
            if (!end)
                return text_.size();
            add(PageLink::Kind::CssUrl, at + 1, *end);
            return *end + 1;
        }
        qsizetype end = at;
        while (end < text_.size() && text_[end] != u')' && !isSpace(text_[end]))
            ++end;
        if (end > at)
            add(PageLink::Kind::CssUrl, at, end);
        return end;
    }

    qsizetype readImport(qsizetype at)
    {
        at = skipSpaces(text_, at);
        if (at < text_.size() && (text_[at] == u'"' || text_[at] == u'\'')) {
            const std::optional<qsizetype> end = quotedEnd(at);
            if (!end)
                return text_.size();
            add(PageLink::Kind::CssImport, at + 1, *end);
            return *end + 1;
        }
        // @import url(...) is read as a url().
        return at;
    }

    QStringView text_;
    qsizetype offset_;
    PageLinks &into_;
};

class PageReader
{
public:
    PageReader(QStringView text, PageLinks &into) : text_(text), into_(into) {}

    void read()
    {
        qsizetype at = 0;
        while (at < text_.size()) {
            const qsizetype open = text_.indexOf(u'<', at);
            if (open < 0 || open + 1 >= text_.size())
                return;
            const QChar next = text_[open + 1];
            if (text_.sliced(open).startsWith(u"<!--")) {
                const qsizetype end = text_.indexOf(u"-->", open + 4);
                at = end < 0 ? text_.size() : end + 3;
            } else if (next == u'!' || next == u'?' || next == u'/') {
                const qsizetype end = text_.indexOf(u'>', open + 2);
                at = end < 0 ? text_.size() : end + 1;
            } else if (isAsciiLetter(next)) {
                at = readTag(open + 1);
            } else {
                at = open + 1;
            }
        }
    }

private:
    // A start tag whose name begins at at; returns where reading goes on.
    qsizetype readTag(qsizetype at)
    {
        const qsizetype nameStart = at;
        while (at < text_.size() && !isSpace(text_[at]) && text_[at] != u'>' && text_[at] != u'/')
            ++at;
        const QStringView name = text_.sliced(nameStart, at - nameStart);
        for (;;) {
            at = skipSpaces(text_, at);
            if (at >= text_.size())
                return at;
            if (text_[at] == u'>')
                break;
            if (text_[at] == u'/') {
                ++at;
                continue;
            }
            at = readAttribute(name, at);
        }
        ++at;
        const auto raw = std::find_if(std::begin(rawTextElements), std::end(rawTextElements),
                                      [name](QLatin1StringView raw) { return isName(name, raw); });
        if (raw == std::end(rawTextElements))
            return at;
        const qsizetype end = endTagOf(*raw, at);
        const bool style = isName(name, QLatin1StringView("style"));
        if (style)
            CssReader(text_.sliced(at, end - at), at, into_).read();
        if (style || isName(name, QLatin1StringView("script")))
            into_.scripts.push_back({at, end});
        return end;
    }

    // Where the end tag of a raw text element starts, or the text's end.
    qsizetype endTagOf(QLatin1StringView name, qsizetype from) const
    {
        const QString endTag = QStringLiteral("</") + name;
        for (qsizetype at = text_.indexOf(endTag, from, Qt::CaseInsensitive); at >= 0;
             at = text_.indexOf(endTag, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + endTag.size();
            if (after >= text_.size() || isSpace(text_[after]) || text_[after] == u'>' || text_[after] == u'/')
                return at;
        }
        return text_.size();
    }

    qsizetype readAttribute(QStringView tag, qsizetype at)
    {
        const qsizetype nameStart = at;
        while (at < text_.size() && !isSpace(text_[at]) && text_[at] != u'>' && text_[at] != u'=' &&
               (text_[at] != u'/' || at == nameStart))
            ++at;
        const QStringView name = text_.sliced(nameStart, at - nameStart);
        at = skipSpaces(text_, at);
        if (at >= text_.size() || text_[at] != u'=')
            return at;
        at = skipSpaces(text_, at + 1);
        if (at >= text_.size())
            return at;
        qsizetype valueStart = at;
        qsizetype valueEnd = at;
        qsizetype after = at;
        if (text_[at] == u'"' || text_[at] == u'\'') {
            const qsizetype close = text_.indexOf(text_[at], at + 1);
            valueStart = at + 1;
            valueEnd = close < 0 ? text_.size() : close;
            after = close < 0 ? text_.size() : close + 1;
        } else {
            while (valueEnd < text_.size() && !isSpace(text_[valueEnd]) && text_[valueEnd] != u'>')
                ++valueEnd;
            after = valueEnd;
        }
        attribute(tag, name, valueStart, valueEnd);
        return after;
    }

    void attribute(QStringView tag, QStringView name, qsizetype start, qsizetype end)
    {
        const QStringView value = text_.sliced(start, end - start);
        for (const LinkAttribute &link : linkAttributes) {
            if (isName(name, link.name)) {
                into_.links.push_back({link.kind, decodedReferences(value).trimmed(), start, end - start});
                return;
            }
        }
        if (isName(name, QLatin1StringView("style")))
            CssReader(value, start, into_).read();
        else if (isName(name, QLatin1StringView("id"))
                 || (isName(tag, QLatin1StringView("a")) && isName(name, QLatin1StringView("name"))))
            into_.anchors.insert(decodedReferences(value));
    }

    QStringView text_;
    PageLinks &into_;
};

} // namespace

PageLinks PageLinks::ofPage(QStringView html)
{
    PageLinks links;
    PageReader(html, links).read();
    return links;
}

PageLinks PageLinks::ofStyleSheet(QStringView css)
{
    PageLinks links;
    CssReader(css, 0, links).read();
    return links;
}

void PageLinks::countLines(QStringView text)
{
    std::sort(links.begin(), links.end(), [](const PageLink &a, const PageLink &b) { return a.start < b.start; });
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype at = 0;
    for (PageLink &link : links) {
        for (; at < link.start; ++at) {
            // CR LF, LF and a lone CR each end a line.
            if (text[at] == u'\n' || (text[at] == u'\r' && (at + 1 >= text.size() || text[at + 1] != u'\n'))) {
                ++line;
                lineStart = at + 1;
            }
        }
        link.line = line;
        link.column = link.start - lineStart;
    }
}
