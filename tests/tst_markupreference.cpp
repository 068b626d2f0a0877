// The markup model against a real HTML5 parser (gumbo), used here only: on
// hand-written pages and on random tag soup, the same start tags (names,
// attributes), end tags, comments, raw text and page text at the same
// places, and, where the parser's tree is a page writer's view too, the
// same element around each element and the same end tag closing it.
//
// Not compared, as HTML's tree building is not a page writer's view there:
// elements the parser moved, cloned or made up (the adoption of misnested
// b, i, a and the like, reconstructed formatting, foster parenting out of
// tables, an end tag made an element as </p> and </br>) and, from the
// first of them on, the structure of what follows, as the parser's open
// elements differ from there; the end tag of a form, which the parser does
// not keep. Also from there on: where the parser lets the end tag of one
// name it does not know close an element of another (</x> closes
// <my-widget>), a fault of the parser.
//
// Left out of the random pages, as the parser drops or rewrites them: html,
// head, body, frameset, frame, form, select, template, svg, math, image,
// isindex, and table parts outside a table; noscript, which the page beside
// the source reads as raw text (scripts run there) and the parser as markup;
// ruby parts, whose implied ends the parser takes from an older HTML. The
// pages start with a doctype, as the parser follows the quirks of pages
// without one.

#include "core/markup/characterreferences.h"
#include "core/markup/markupmodel.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gumbo.h>

#include <climits>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The text as the parser reads it (UTF-8, line breaks as LF) and the text
// position of each of its byte offsets.
class Utf8Text
{
public:
    explicit Utf8Text(const QString &text)
    {
        QString plain = text;
        plain.replace(QChar::ParagraphSeparator, u'\n');
        bytes_ = plain.toUtf8();
        positions_.assign(std::size_t(bytes_.size()) + 1, -1);
        qsizetype byte = 0;
        for (qsizetype k = 0; k < plain.size(); ++k) {
            positions_[std::size_t(byte)] = int(k);
            const char32_t c = plain.at(k).unicode();
            if (QChar::isHighSurrogate(c) && k + 1 < plain.size()) {
                byte += 4;
                ++k;
            } else {
                byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
            }
        }
        positions_.back() = int(plain.size());
    }
    const QByteArray &bytes() const { return bytes_; }
    int position(const char *at) const { return positions_[std::size_t(at - bytes_.constData())]; }
    int position(unsigned offset) const { return positions_[offset]; }

private:
    QByteArray bytes_;
    std::vector<int> positions_;
};

struct Span {
    int start;
    int end;
    auto operator<=>(const Span &) const = default;
};

// What the parser found, in text positions.
struct Found {
    struct StartTag {
        Span span;
        QString name;
        QStringList attributes; // "name@start=value span" as the text has them
    };
    std::vector<StartTag> startTags;
    std::set<Span> endTags;
    std::set<Span> comments;
    std::map<int, Span> rawTexts;  // by the start of their element's start tag
    std::vector<Span> texts;
    std::map<int, int> pairs;      // start tag start to end tag start, where comparable
    std::set<int> incomparable;    // start tags whose pairing is not a page writer's
    std::map<int, int> parents;    // start tag start to its parent's, where comparable
    std::set<int> endTagsElsewhere; // end tags the parser gave to moved or made-up elements
    // From here on the parser's open elements may differ from a page
    // writer's: the first element it moved out of a misnested one, or the
    // first end tag it gave to an element it made up or of another name.
    int divergence = INT_MAX;
};

constexpr unsigned notWritersView = GUMBO_INSERTION_ADOPTION_AGENCY_CLONED | GUMBO_INSERTION_ADOPTION_AGENCY_MOVED
    | GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_FOSTER_PARENTED
    | GUMBO_INSERTION_CONVERTED_FROM_END_TAG;
constexpr unsigned madeUp = GUMBO_INSERTION_ADOPTION_AGENCY_CLONED | GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT
    | GUMBO_INSERTION_CONVERTED_FROM_END_TAG | GUMBO_INSERTION_FROM_IMAGE | GUMBO_INSERTION_FROM_ISINDEX;

bool isRawTextElement(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

// The name of a start or end tag as written; gumbo's own helper keeps the
// attributes of an end tag.
bool isHeading(GumboTag tag)
{
    return tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6;
}

bool isHeadingEnd(const QString &name)
{
    return name.size() == 2 && name.at(0) == u'h' && name.at(1) >= u'1' && name.at(1) <= u'6';
}

QString lowerName(QStringView text)
{
    const qsizetype start = text.startsWith(u"</"_s) ? 2 : 1;
    qsizetype end = start;
    while (end < text.size() && !text.at(end).isSpace() && text.at(end) != u'/' && text.at(end) != u'>')
        ++end;
    return text.mid(start, end - start).toString().toLower();
}

// The element a node lies in, as a start tag of the text: the nearest with
// one, -1 for none; whether that is a page writer's view too.
struct Around {
    int startTag = -1;
    bool comparable = true;
};

void collect(const GumboNode *node, Around around, const QString &source, const Utf8Text &text, Found &found)
{
    // The parser gives what follows a dropped "</>" its text too.
    const auto span = [&](GumboStringPiece piece) {
        Span span{text.position(piece.data), text.position(piece.data + piece.length)};
        while (span.end - span.start > 3 && QStringView(source).sliced(span.start, 3) == u"</>")
            span.start += 3;
        return span;
    };
    switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
        break;
    case GUMBO_NODE_COMMENT:
        found.comments.insert(span(node->v.text.original_text));
        return;
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA: {
        const GumboNode *parent = node->parent;
        const bool raw = parent->type == GUMBO_NODE_ELEMENT && isRawTextElement(parent->v.element.tag)
            && parent->v.element.original_tag.length > 0;
        const GumboStringPiece original = node->v.text.original_text;
        const Span contents = raw ? Span{text.position(original.data), text.position(original.data + original.length)}
                                  : span(original);
        found.texts.push_back(contents);
        if (raw) {
            const int owner = span(parent->v.element.original_tag).start;
            const auto known = found.rawTexts.find(owner);
            if (known == found.rawTexts.end())
                found.rawTexts.emplace(owner, contents);
            else
                known->second.end = contents.end;
        }
        return;
    }
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &element = node->v.element;
        const unsigned flags = node->parse_flags;
        const bool hasStart = element.original_tag.length > 0 && !(flags & madeUp);
        const bool hasEnd = element.original_end_tag.length > 0;
        if (hasStart) {
            const Span tagSpan = span(element.original_tag);
            Found::StartTag tag{tagSpan, lowerName(QStringView(source).sliced(tagSpan.start, tagSpan.end - tagSpan.start)), {}};
            for (unsigned k = 0; k < element.attributes.length; ++k) {
                const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[k]);
                const Span value = span(attribute->original_value);
                tag.attributes << QStringLiteral("%1@%2=%3-%4")
                                      .arg(QString::fromUtf8(attribute->name))
                                      .arg(text.position(attribute->name_start.offset))
                                      .arg(value.start)
                                      .arg(value.end);
            }
            found.startTags.push_back(tag);
        }
        if (hasEnd) {
            const Span end = span(element.original_end_tag);
            found.endTags.insert(end);
            const auto nameOf = [&](Span span) { return lowerName(QStringView(source).sliced(span.start, span.end - span.start)); };
            // It also lets the end tag of any name it does not know close an
            // element of any other such name.
            const bool unknownByUnknown = element.tag == GUMBO_TAG_UNKNOWN && nameOf(end) != nameOf(span(element.original_tag))
                && gumbo_tag_enum(nameOf(end).toUtf8().constData()) == GUMBO_TAG_UNKNOWN;
            if (!hasStart || (flags & notWritersView) || unknownByUnknown) {
                found.endTagsElsewhere.insert(end.start);
                found.divergence = std::min(found.divergence, end.start);
            }
            else if (nameOf(end) == nameOf(span(element.original_tag)) || (isHeading(element.tag) && isHeadingEnd(nameOf(end))))
                found.pairs.emplace(span(element.original_tag).start, end.start);
        }
        if (hasStart && (flags & GUMBO_INSERTION_ADOPTION_AGENCY_MOVED))
            found.divergence = std::min(found.divergence, span(element.original_tag).start);
        if (hasStart && around.comparable && !(flags & notWritersView))
            found.parents.emplace(span(element.original_tag).start, around.startTag);
        if (element.original_tag.length > 0) {
            around.comparable = around.comparable && !(flags & (notWritersView | madeUp));
            around.startTag = span(element.original_tag).start;
        }
        // An element cloned or moved, and its first copy; a form, whose end
        // tag the parser does not keep.
        if (element.original_tag.length > 0 && ((flags & (notWritersView | madeUp)) || element.tag == GUMBO_TAG_FORM))
            found.incomparable.insert(span(element.original_tag).start);
        break;
    }
    }
    const GumboVector &children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned k = 0; k < children.length; ++k)
        collect(static_cast<const GumboNode *>(children.data[k]), around, source, text, found);
}

Found parse(const QString &source)
{
    const Utf8Text text(source);
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, text.bytes().constData(),
                                                   std::size_t(text.bytes().size()));
    Found found;
    collect(output->document, {}, source, text, found);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return found;
}

// The model's attributes as the parser gives them: the first of each name,
// a value with its quotes.
QStringList attributesOf(const MarkupModel &model, const QString &text, int tag)
{
    QStringList out;
    std::set<QString> seen;
    for (const HtmlTokenizer::Attribute &a : model.attributes(TextParts(text), tag)) {
        const QString name = text.mid(a.nameStart, a.nameEnd - a.nameStart).toLower();
        if (!seen.insert(name).second)
            continue;
        // The parser gives an attribute without a value its name as the value.
        // It starts an unquoted value that starts with a reference after it.
        const int quote = a.quote ? 1 : 0;
        int start = a.valueStart < 0 ? a.nameStart : a.valueStart - quote;
        const int end = a.valueStart < 0 ? a.nameEnd : a.valueEnd + quote;
        const int reference = a.valueStart < 0 || a.quote ? -1 : CharacterReferences::endOf(TextParts(text), a.valueStart, true);
        if (reference > 0)
            start = reference;
        out << QStringLiteral("%1@%2=%3-%4").arg(name).arg(a.nameStart).arg(start).arg(end);
    }
    return out;
}

bool isRawText(MarkupModel::Kind kind)
{
    return kind == MarkupModel::Kind::Text || kind == MarkupModel::Kind::RawText || kind == MarkupModel::Kind::Reference;
}

// Every difference between the model and the parser, in words.
QStringList differences(const QString &text)
{
    MarkupModel model;
    model.read(TextParts(text));
    const Found found = parse(text);
    QStringList out;
    const auto at = [&](int pos) { return text.mid(pos, 30).replace(QChar::ParagraphSeparator, u"⏎"_s); };
    std::set<int> startTags;
    for (const Found::StartTag &tag : found.startTags) {
        startTags.insert(tag.span.start);
        const int index = model.tagAt(tag.span.start);
        const Markup::Tag mine = index >= 0 ? model.tag(index) : Markup::Tag{};
        if (index < 0 || mine.kind != Markup::TagKind::Start || mine.start != tag.span.start || mine.end != tag.span.end
            || model.tagName(index) != tag.name)
            out << u"start tag %1 not read so: %2"_s.arg(tag.name, at(tag.span.start));
        else if (attributesOf(model, text, index) != tag.attributes)
            out << u"attributes differ: %1 against %2"_s.arg(attributesOf(model, text, index).join(u' '),
                                                             tag.attributes.join(u' '));
    }
    for (const Span &end : found.endTags) {
        const int index = model.tagAt(end.start);
        if (index < 0 || model.tag(index).kind != Markup::TagKind::End || model.tag(index).start != end.start
            || model.tag(index).end != end.end)
            out << u"end tag not read so: "_s + at(end.start);
    }
    for (const Span &comment : found.comments) {
        const MarkupModel::Piece piece = model.pieceAt(comment.start);
        if ((piece.kind != MarkupModel::Kind::Comment && piece.kind != MarkupModel::Kind::BogusComment)
            || piece.start != comment.start || piece.end != comment.end)
            out << u"comment not read so: "_s + at(comment.start);
    }
    for (const auto &[owner, raw] : found.rawTexts) {
        const int tag = model.tagAt(owner);
        const int contents = tag >= 0 ? model.tag(tag).end : -1;
        const int end = tag + 1 < model.tagCount() ? model.tag(tag + 1).start : model.length();
        // The parser drops a line break just after <textarea>.
        const bool droppedBreak = raw.start == contents + 1 && text.at(contents) == QChar::ParagraphSeparator;
        if ((raw.start != contents && !droppedBreak) || raw.end != end)
            out << u"raw text not read so: "_s + at(raw.start);
    }
    // Text where the parser has text, and no page text the parser lacks.
    std::vector<Span> texts = found.texts;
    std::sort(texts.begin(), texts.end());
    for (const Span &span : texts) {
        if (span.start < span.end && !isRawText(model.pieceAt(span.start).kind))
            out << u"text not read so: "_s + at(span.start);
    }
    for (const MarkupModel::Piece &piece : model.pieces(0, model.length())) {
        if (piece.kind != MarkupModel::Kind::Text || piece.element != MarkupModel::noElement)
            continue;
        for (int k = piece.start; k < piece.end; ++k) {
            if (text.at(k).isSpace() || text.at(k) == u'\u2029')
                continue;
            const auto after = std::upper_bound(texts.begin(), texts.end(), Span{k, INT_MAX});
            if (after == texts.begin() || std::prev(after)->end <= k) {
                out << u"text the parser has not: "_s + at(k);
                break;
            }
        }
    }
    // Start tags the parser has not; where it drops one, its open elements
    // are not the model's from there on.
    int divergence = found.divergence;
    for (int k = 0; k < model.tagCount(); ++k) {
        const Markup::Tag tag = model.tag(k);
        if (tag.kind == Markup::TagKind::Start && !tag.has(Markup::TagFlag::Unfinished) && !startTags.count(tag.start)) {
            divergence = std::min(divergence, tag.start);
            // The parser drops a table part outside a table; in random soup a
            // script's text may hide the table's start.
            if (!(TagNames::flags(tag.name) & HtmlElement::TablePart) || model.tagName(k) == u"table")
                out << u"start tag the parser has not: "_s + at(tag.start);
        }
    }
    // The end tag that closes each start tag, for the elements that end
    // before the open elements may differ.
    for (int k = 0; k < model.tagCount(); ++k) {
        const Markup::Tag tag = model.tag(k);
        if (tag.kind != Markup::TagKind::Start || tag.has(Markup::TagFlag::Unfinished) || found.incomparable.count(tag.start)
            || model.element(k).end > divergence)
            continue;
        const int parent = model.parentOf(k);
        const auto theirParent = found.parents.find(tag.start);
        if (theirParent != found.parents.end() && theirParent->second != (parent < 0 ? -1 : model.tag(parent).start))
            out << u"%1 inside %2, for the parser inside %3"_s.arg(at(tag.start), parent < 0 ? u"nothing"_s : at(model.tag(parent).start),
                                                                   theirParent->second < 0 ? u"nothing"_s : at(theirParent->second));
        const int partner = model.partner(k);
        const auto pair = found.pairs.find(tag.start);
        const int theirs = pair == found.pairs.end() ? -1 : pair->second;
        const int mine = partner < 0 ? -1 : model.tag(partner).start;
        if (theirs > divergence || (theirs < 0 && mine >= 0 && found.endTagsElsewhere.count(mine)))
            continue;
        if (mine != theirs)
            out << u"%1 closed by %2, by the parser at %3"_s.arg(at(tag.start), mine < 0 ? u"nothing"_s : at(mine),
                                                                  theirs < 0 ? u"nothing"_s : at(theirs));
    }
    return out;
}

// Random tag soup from the parts of HTML a page writer uses. Its quotes are
// balanced and each "</" ends a tag, so that a table stays a table.
class SoupWriter
{
public:
    explicit SoupWriter(quint32 seed) : random_(seed) {}

    // Half the pages write b, i, a and the like only around text, as the
    // parser moves elements out of them where they cross block elements.
    QString page()
    {
        tidy_ = chance(50);
        QString text = u"<!DOCTYPE html>"_s;
        soup(text, 0, 20 + int(random_.bounded(120)));
        return text;
    }

private:
    template <typename List>
    const auto &pick(const List &list)
    {
        return list[random_.bounded(int(std::size(list)))];
    }
    bool chance(int percent) { return int(random_.bounded(100)) < percent; }

    QString formatting() { return pick(QStringList{u"b"_s, u"i"_s, u"u"_s, u"em"_s, u"strong"_s, u"a"_s, u"font"_s,
                                                   u"small"_s, u"code"_s, u"nobr"_s, u"B"_s}); }

    QString name()
    {
        static const QStringList names{
            u"div"_s, u"p"_s, u"span"_s, u"li"_s, u"ul"_s, u"ol"_s, u"dl"_s, u"dt"_s, u"dd"_s, u"h1"_s, u"h2"_s,
            u"blockquote"_s, u"pre"_s, u"center"_s, u"button"_s, u"label"_s, u"address"_s, u"section"_s,
            u"nav"_s, u"option"_s, u"optgroup"_s, u"br"_s, u"img"_s, u"hr"_s, u"input"_s, u"meta"_s, u"link"_s,
            u"wbr"_s, u"area"_s, u"embed"_s, u"my-widget"_s, u"x"_s, u"DIV"_s, u"Li"_s, u"P"_s};
        return !tidy_ && chance(25) ? formatting() : pick(names);
    }

    // Text with b, i and the like around some of it.
    QString inline_(int depth)
    {
        if (depth > 2 || chance(50))
            return words();
        const QString name = formatting();
        return u'<' + name + attributes() + u'>' + inline_(depth + 1) + inline_(depth + 1) + u"</"_s + name + u'>';
    }

    QString value()
    {
        static const QStringList values{u"x"_s, u"a b"_s, u"1 > 0"_s, u"&amp;"_s, u"a&b=1"_s, u"&copy"_s,
                                        u"слово"_s, u"\u2029"_s, u""_s, u"'"_s, u"\""_s};
        return pick(values);
    }

    QString attributes()
    {
        static const QStringList names{u"href"_s, u"title"_s, u"class"_s, u"ID"_s, u"data-x"_s, u"checked"_s};
        QString out;
        for (int k = int(random_.bounded(3)); k > 0; --k) {
            out += pick(QStringList{u" "_s, u"\u2029"_s, u"  "_s}) + pick(names);
            const QString v = value();
            switch (random_.bounded(4)) {
            case 0:
                break;
            case 1:
                if (!v.contains(u'"'))
                    out += u"=\""_s + v + u'"';
                break;
            case 2:
                if (!v.contains(u'\''))
                    out += u"='"_s + v + u'\'';
                break;
            default:
                if (!v.isEmpty() && !v.contains(u' ') && !v.contains(u'>') && !v.contains(u'\u2029')
                    && !v.contains(u'"') && !v.contains(u'\''))
                    out += u'=' + v;
            }
        }
        return out + (chance(10) ? u"/"_s : QString());
    }

    QString words()
    {
        static const QStringList words{u"Привет"_s, u"мир"_s, u"text"_s, u"a < b"_s, u"1 &lt; 2"_s, u"&nbsp;"_s,
                                       u"&notit;"_s, u"&#1055;"_s, u"&#x41F;"_s, u"& "_s, u"<3"_s, u"\u2029"_s,
                                       u" "_s, u"ёлка"_s, u"&amp"_s};
        return pick(words);
    }

    QString script()
    {
        static const QStringList parts{u"var a = 1;"_s, u"if (a<b) {}"_s, u"s = '<p>';"_s, u"<!--"_s, u"-->"_s,
                                       u"<script>"_s, u"</script "_s, u"\u2029"_s, u"x--"_s, u"</scr"_s};
        QString out = u"<script>"_s;
        for (int k = int(random_.bounded(6)); k > 0; --k)
            out += pick(parts);
        return out + u"</script>"_s;
    }

    void soup(QString &text, int depth, int count)
    {
        for (int k = 0; k < count; ++k) {
            switch (random_.bounded(14)) {
            case 0:
            case 1:
            case 2:
                text += u'<' + name() + attributes() + u'>';
                break;
            case 3:
            case 4:
                text += u"</"_s + name() + u'>';
                break;
            case 5:
            case 6:
            case 7:
                text += inline_(0);
                break;
            case 8:
                text += pick(QStringList{u"<!-- комментарий -->"_s, u"<!-->"_s, u"<!--->"_s, u"<!-- a -- b --!>"_s,
                                         u"<?xml x?>"_s, u"<!x>"_s, u"</ x>"_s, u"</>"_s});
                break;
            case 9:
                text += script();
                break;
            case 10:
                text += pick(QStringList{u"<style>p > b {}</style>"_s, u"<textarea><b>&amp;</textarea>"_s,
                                         u"<title>A &amp; B</title>"_s, u"<xmp><i></xmp>"_s,
                                         u"<textarea>\u2029x</textarea>"_s, u"<STYLE>a</Style >"_s});
                break;
            case 11:
                if (depth < 2) {
                    text += u"<table><tr><td>"_s;
                    soup(text, depth + 1, int(random_.bounded(8)));
                    text += chance(50) ? u"</td><td>x</td></tr></table>"_s : u"<td>y</table>"_s;
                }
                break;
            default:
                text += u"\u2029"_s;
            }
        }
    }

    QRandomGenerator random_;
    bool tidy_ = false;
};

} // namespace

class TestMarkupReference : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void randomPages();
};

void TestMarkupReference::pages_data()
{
    QTest::addColumn<QString>("text");
    // Pages written by hand: ours, and the program's own snippets and scripts.
    for (const QString &folder : {QFINDTESTDATA("pages"), u":/scripts"_s, u":/palette/snippets"_s}) {
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(name)) << QString::fromUtf8(file.readAll());
        }
    }
}

void TestMarkupReference::pages()
{
    QFETCH(QString, text);
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', QChar::ParagraphSeparator);
    QCOMPARE(differences(text).join(u'\n'), QString());
}

void TestMarkupReference::randomPages()
{
    SoupWriter writer(2024);
    for (int page = 0; page < 3000; ++page) {
        const QString text = writer.page();
        const QStringList found = differences(text);
        if (!found.isEmpty())
            qWarning().noquote() << "page:" << QString(text).replace(QChar::ParagraphSeparator, u'\n') << "\n"
                                 << found.join(u'\n');
        QCOMPARE(found.join(u'\n'), QString());
    }
}

TESSARIN_TEST_MAIN(TestMarkupReference)
#include "tst_markupreference.moc"
