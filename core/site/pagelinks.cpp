/*
 * Collects the addresses, anchors and script or style ranges of a page or style sheet into one
 * PageLinks. A page goes through the markup model piece by piece; its style text and style
 * attributes are handed to the CSS reader, and noscript content to a nested page reader. Each
 * reader sees only its part of the text and adds that part's offset, so recorded positions count
 * from the start of the whole text. Lines and columns are filled in afterwards by countLines.
 */
#include "core/site/pagelinks.h"

#include "core/markup/markupmodel.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

struct LinkAttribute {
    QLatin1StringView name;
    PageLink::Kind kind;
};
// The names are looked up without regard to the tag, so href counts on a link element as it does
// on an anchor.
constexpr LinkAttribute linkAttributes[] = {
    {QLatin1StringView("href"), PageLink::Kind::Href},
    {QLatin1StringView("src"), PageLink::Kind::Src},
    {QLatin1StringView("background"), PageLink::Kind::Background},
    {QLatin1StringView("action"), PageLink::Kind::Action},
};

// A no-break space is not among these, unlike with QChar::isSpace, so it stays part of an address.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A tag's or attribute's name, in any letter case.
bool isName(QStringView written, QLatin1StringView name)
{
    return written.size() == name.size() && written.compare(name, Qt::CaseInsensitive) == 0;
}

// May return the text's size, so callers check before they read a character there.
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
        // Without a closing semicolon the ampersand is plain text: "?a=1&b=2" comes out unchanged.
        const qsizetype end = value[i] == u'&' ? value.indexOf(u';', i) : -1;
        // At least one character must stand between the two signs and the semicolon at most ten
        // places on, so a distant semicolon doesn't make a reference of ordinary text.
        if (end > i + 1 && end - i <= 10) {
            const QStringView name = value.sliced(i + 1, end - i - 1);
            bool numeric = false;
            uint code = 0;
            if (name.startsWith(u'#')) {
                // For "&#x41;" the name is "#x41": two characters are dropped and 41 is read as
                // hexadecimal, giving 65, the letter A. "&#65;" drops one and gives the same.
                const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
                code = name.sliced(hex ? 2 : 1).toUInt(&numeric, hex ? 16 : 10);
            }
            if (numeric && code > 0 && code <= 0x10FFFF) {
                // A code above 0xFFFF becomes two UTF-16 units, which a single QChar could not
                // hold.
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                i = end;
                continue;
            }
            // The names are matched in exact letter case; an unknown one is copied as written, the
            // ampersand first and the rest by the following rounds.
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

// Looks for url( and @import in CSS text without parsing its rules. Each read method takes the
// place after its word and returns where scanning goes on.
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
                // A comment that is never closed takes the rest of the text, so addresses inside
                // it are not collected.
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
        // The character before must not continue a name, so "curl(" is not taken for "url(".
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
            // With no closing quote the address has no certain end, so scanning stops for this
            // text.
            if (!end)
                return text_.size();
            add(PageLink::Kind::CssUrl, at + 1, *end);
            // The closing bracket is left for read(), which steps over it like any other
            // character.
            return *end + 1;
        }
        qsizetype end = at;
        // An unquoted address ends at a space as well: "url( a.gif )" gives "a.gif".
        while (end < text_.size() && text_[end] != u')' && !isSpace(text_[end]))
            ++end;
        // An empty "url()" adds no link.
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

// A page read by its markup model: the attributes of its start tags, its
// styles' text, and what stands in noscript, whose markup is shown without
// scripts.
class PageReader
{
public:
    PageReader(QStringView text, qsizetype offset, PageLinks &into) : text_(text), offset_(offset), into_(into) {}

    void read()
    {
        MarkupModel model;
        model.read(text_);
        for (const MarkupModel::Piece &piece : model.pieces(0, model.length())) {
            if (piece.kind == MarkupModel::Kind::StartTag)
                readTag(model, piece.tag);
            else if (piece.kind == MarkupModel::Kind::RawText)
                readRawText(model.nameOf(piece.element), piece.start, piece.end);
        }
    }

private:
    void readTag(const MarkupModel &model, int tag)
    {
        const QString name = model.tagName(tag);
        for (const HtmlTokenizer::Attribute &attribute : model.attributes(text_, tag)) {
            // An attribute without a value has nothing to slice and is passed over. The call needs
            // this-> because the loop variable hides the method's name.
            if (attribute.valueStart >= 0)
                this->attribute(name, written(attribute.nameStart, attribute.nameEnd), attribute.valueStart,
                                attribute.valueEnd);
        }
    }

    void readRawText(const QString &element, int start, int end)
    {
        const QStringView raw = text_.sliced(start, end - start);
        // The content is read as markup of its own. If it starts at 200 in the page, an address at
        // 15 within it is recorded at 215.
        if (element == u"noscript") {
            PageReader(raw, offset_ + start, into_).read();
            return;
        }
        if (element == u"style")
            CssReader(raw, offset_ + start, into_).read();
        // A style element's range is kept beside those of scripts, in addition to the links just
        // read from it.
        if (element == u"style" || element == u"script")
            into_.scripts.push_back({offset_ + start, offset_ + end});
    }

    QStringView written(int from, int to) const { return text_.sliced(from, to - from); }

    void attribute(QStringView tag, QStringView name, qsizetype start, qsizetype end)
    {
        const QStringView value = text_.sliced(start, end - start);
        for (const LinkAttribute &link : linkAttributes) {
            if (isName(name, link.name)) {
                // The address is decoded and trimmed, but start and length cover the value as
                // written: " a.htm " gives an address of 5 characters and a length of 7. A fix
                // therefore replaces the whole written value.
                into_.links.push_back({link.kind, decodedReferences(value).trimmed(), offset_ + start, end - start});
                return;
            }
        }
        // The style value is passed on undecoded, which keeps its positions true to the page. An
        // id makes an anchor on any tag, a name only on an a element.
        if (isName(name, QLatin1StringView("style")))
            CssReader(value, offset_ + start, into_).read();
        else if (isName(name, QLatin1StringView("id"))
                 || (isName(tag, QLatin1StringView("a")) && isName(name, QLatin1StringView("name"))))
            into_.anchors.insert(decodedReferences(value));
    }

    QStringView text_;
    qsizetype offset_;
    PageLinks &into_;
};

} // namespace

PageLinks PageLinks::ofPage(QStringView html)
{
    PageLinks links;
    PageReader(html, 0, links).read();
    return links;
}

PageLinks PageLinks::ofStyleSheet(QStringView css)
{
    PageLinks links;
    CssReader(css, 0, links).read();
    return links;
}

// Must be given the same text the links were read from, since it walks that text by their start
// positions. It also leaves the links sorted by place.
void PageLinks::countLines(QStringView text)
{
    // With the links in order, one pass over the text serves them all, as the position never has
    // to go back.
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
