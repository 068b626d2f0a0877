/*
 * Reads HTML tags straight from the text, without building a tree, and works out where an element
 * that lacks its end tag should end. tagAt parses a single tag; nextTag uses it to step from tag
 * to tag past comments and declarations, and endOfRawText makes that walk jump over script and
 * similar contents. missingEnd follows the walk with a stack of the elements open inside the one
 * asked about, applying the tables of implied ends.
 */
#include "core/checking/pagemarkup.h"

#include "core/html/htmlvocabulary.h"

#include <algorithm>

namespace {

using PageMarkup::Attribute;
using PageMarkup::Tag;

// Elements whose contents are text up to their end tag.
constexpr std::u16string_view rawTextElements[] = {u"script", u"style", u"textarea", u"title", u"xmp"};

// Start tags that end an open element of another name: a new item ends the
// last one, a new row the cell, a block the paragraph.
struct ImpliedEnd {
    std::u16string_view opened;
    std::u16string_view ends; // names apart by spaces
};
// Names are in lower case, as callers pass them. The search stops at the first row that matches,
// so each opened name has one row holding everything it ends.
constexpr ImpliedEnd impliedEnds[] = {
    {u"li", u"li"},
    {u"dt", u"dt dd"},
    {u"dd", u"dt dd"},
    {u"td", u"td th"},
    {u"th", u"td th"},
    {u"tr", u"td th tr"},
    {u"thead", u"td th tr thead tbody tfoot"},
    {u"tbody", u"td th tr thead tbody tfoot"},
    {u"tfoot", u"td th tr thead tbody tfoot"},
    {u"option", u"option"},
    {u"optgroup", u"option optgroup"},
};
constexpr std::u16string_view paragraphEnders =
    u"address article aside blockquote div dl fieldset footer form h1 h2 h3 h4 h5 h6 header hr main nav ol p pre "
    u"section table ul";

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

// Only ASCII letters can begin a tag name, so "<" before a Cyrillic letter stays text.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Compares whole names, so "t" is not found in "td th". When no space follows, find gives npos,
// which becomes -1 and stands for the end of the list.
bool listed(std::u16string_view names, const QString &name)
{
    for (qsizetype from = 0; from < qsizetype(names.size());) {
        qsizetype to = qsizetype(names.find(u' ', std::size_t(from)));
        if (to < 0)
            to = qsizetype(names.size());
        if (QStringView(names.substr(std::size_t(from), std::size_t(to - from))) == name)
            return true;
        from = to + 1;
    }
    return false;
}

// Whether a start tag of opened ends an open element of the name.
bool ends(const QString &opened, const QString &open)
{
    // The paragraph is looked up the other way round: one list of the many tags that end it,
    // instead of a row for each of them.
    if (open == u"p")
        return listed(paragraphEnders, opened);
    const auto *rule = std::find_if(std::begin(impliedEnds), std::end(impliedEnds),
                                    [&](const ImpliedEnd &end) { return QStringView(end.opened) == opened; });
    return rule != std::end(impliedEnds) && listed(rule->ends, open);
}

// An element the vocabulary does not know is taken to need an end tag; void and self-closing ones
// are not.
bool needsEnd(const Tag &tag)
{
    if (tag.isEnd || tag.selfClosing)
        return false;
    const HtmlVocabulary::Element *element = HtmlVocabulary::instance().element(tag.name);
    return !element || !element->isVoid;
}

qsizetype skipSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// What follows "<" that is no tag: a comment, a doctype or the like; where it ends.
qsizetype endOfOtherMarkup(QStringView text, qsizetype at)
{
    if (text.sliced(at).startsWith(u"<!--")) {
        // The search starts after the four opening characters, so their dashes cannot serve for
        // the closing ones. For "<!-- a -->" at 0 it finds 7 and returns 10; an unclosed comment
        // runs to the end of the text.
        const qsizetype end = text.indexOf(u"-->", at + 4);
        return end < 0 ? text.size() : end + 3;
    }
    const qsizetype end = text.indexOf(u'>', at);
    return end < 0 ? text.size() : end + 1;
}

// The next tag from position on.
std::optional<Tag> nextTag(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        if (std::optional<Tag> tag = PageMarkup::tagAt(text, at))
            return tag;
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        // One less than the end, because the loop's step searches from at + 1 and a tag may follow
        // directly.
        if (next == u'!' || next == u'?')
            at = endOfOtherMarkup(text, at) - 1;
    }
    return std::nullopt;
}

// Where the raw text after a start tag of one of the raw text elements ends.
qsizetype endOfRawText(QStringView text, const Tag &tag)
{
    const QString name = tag.name.toLower();
    const bool raw = std::any_of(std::begin(rawTextElements), std::end(rawTextElements),
                                 [&name](std::u16string_view element) { return QStringView(element) == name; });
    if (tag.isEnd || !raw)
        return tag.end;
    // Stops at the "</" itself, so that nextTag reads the end tag next. Without this jump, a "<b>"
    // within a script's string would count as an element.
    const qsizetype end = text.indexOf(QStringLiteral("</") + name, tag.end, Qt::CaseInsensitive);
    return end < 0 ? text.size() : end;
}

} // namespace

std::optional<Tag> PageMarkup::tagAt(QStringView text, qsizetype position)
{
    if (position < 0 || position + 1 >= text.size() || text[position] != u'<')
        return std::nullopt;
    Tag tag;
    tag.start = position;
    qsizetype i = position + 1;
    tag.isEnd = text[i] == u'/';
    if (tag.isEnd)
        ++i;
    if (i >= text.size() || !isAsciiLetter(text[i]))
        return std::nullopt;
    const qsizetype nameStart = i;
    while (i < text.size() && isNameCharacter(text[i]))
        ++i;
    tag.name = text.sliced(nameStart, i - nameStart).toString();
    while (true) {
        i = skipSpaces(text, i);
        // A new "<" or the end of the text breaks the tag off without setting closed; the tag ends
        // there, so the walk can read the next one from that "<".
        if (i >= text.size() || text[i] == u'<')
            break;
        if (text[i] == u'>') {
            tag.closed = true;
            ++i;
            break;
        }
        if (text[i] == u'/') {
            // Only a slash directly before ">" counts; any other is skipped. In <a href=x/> the
            // slash belongs to the unquoted value and never gets here.
            tag.selfClosing = i + 1 < text.size() && text[i + 1] == u'>';
            ++i;
            continue;
        }
        Attribute attribute;
        attribute.start = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != u'=' && text[i] != u'>' && text[i] != u'<'
               && text[i] != u'/')
            ++i;
        // Only "=" can stand here, as the other stopping characters were handled above. Stepping
        // over it keeps the loop moving.
        if (i == attribute.start)
            ++i; // a stray character
        attribute.name = text.sliced(attribute.start, i - attribute.start).toString();
        attribute.end = i;
        // Looked up without moving i, so spaces after a name without a value stay outside the
        // attribute.
        const qsizetype equals = skipSpaces(text, i);
        if (equals < text.size() && text[equals] == u'=') {
            i = skipSpaces(text, equals + 1);
            const QChar quote = i < text.size() ? text[i] : QChar();
            if (quote == u'"' || quote == u'\'') {
                attribute.quoted = true;
                attribute.valueStart = i + 1;
                const qsizetype close = text.indexOf(quote, i + 1);
                // An unclosed quote takes the rest of the text as the value, which also leaves the
                // tag unclosed.
                attribute.valueEnd = close < 0 ? text.size() : close;
                i = close < 0 ? text.size() : close + 1;
            } else {
                attribute.valueStart = i;
                while (i < text.size() && !text[i].isSpace() && text[i] != u'>')
                    ++i;
                attribute.valueEnd = i;
            }
            attribute.end = i;
        }
        tag.attributes.push_back(std::move(attribute));
    }
    tag.end = i;
    return tag;
}

// Returns nothing when no end is missing: the element needs none, its own end tag comes, or a
// following start tag implies it. Otherwise it gives the place and the inner elements still open,
// innermost first. For the div in "<td><div><b>x</td>" that is position 13, where </td> begins,
// with b open.
std::optional<PageMarkup::ElementEnd> PageMarkup::missingEnd(QStringView text, const Tag &startTag)
{
    if (!needsEnd(startTag))
        return std::nullopt;
    const QString name = startTag.name.toLower();
    QStringList open; // inside the element, as written, the innermost last
    QStringList openLower;
    for (std::optional<Tag> tag = nextTag(text, endOfRawText(text, startTag)); tag;
         tag = nextTag(text, endOfRawText(text, *tag))) {
        const QString tagName = tag->name.toLower();
        if (tag->isEnd) {
            // Inner elements are matched before the element itself, so in <div><div></div></div>
            // the first end tag closes the inner div. Closing one also drops those opened within
            // it: with div, b, i open, </b> leaves div.
            const qsizetype inside = openLower.lastIndexOf(tagName);
            if (inside >= 0) {
                open.resize(inside);
                openLower.resize(inside);
                continue;
            }
            if (tagName == name)
                return std::nullopt;
            // It closes an element around this one.
            std::reverse(open.begin(), open.end());
            return ElementEnd{tag->start, open};
        }
        // An end the page may leave out is no end missing.
        if (openLower.isEmpty() && ends(tagName, name))
            return std::nullopt;
        // Only the innermost is tested each time, so a new tr ends an open td and then its tr,
        // while a td inside a nested table leaves the outer cell open.
        while (!openLower.isEmpty() && ends(tagName, openLower.last())) {
            open.removeLast();
            openLower.removeLast();
        }
        if (needsEnd(*tag)) {
            open << tag->name;
            openLower << tagName;
        }
    }
    // The text ran out before any end was found, so the end belongs at its very end.
    std::reverse(open.begin(), open.end());
    return ElementEnd{text.size(), open};
}
