#include "core/checking/quickfixes.h"

#include "core/html/htmlvocabulary.h"

#include <algorithm>
#include <functional>

namespace {

using QuickFixes::Fix;
using Attribute = HtmlTokenizer::Attribute;

struct Place {
    const MarkupModel &model;
    const TextParts &text;
    const MarkupFinding &finding;
    int position;

    // The tag that starts at the finding, or -1.
    int tag() const
    {
        const int index = model.tagAt(position);
        return index >= 0 && model.tag(index).start == position ? index : -1;
    }
    int startTag() const
    {
        const int index = tag();
        return index >= 0 && model.tag(index).kind == Markup::TagKind::Start ? index : -1;
    }
    // A tag's name as written.
    QString nameOf(int index) const
    {
        const Markup::Tag t = model.tag(index);
        return text.mid(t.nameStart(), t.nameEnd - t.nameStart());
    }
    QString written(int from, int to) const { return text.mid(from, to - from); }
};

using Maker = std::function<void(const Place &, std::vector<Fix> &)>;

int attributeEnd(const Attribute &attribute)
{
    if (attribute.valueStart < 0)
        return attribute.nameEnd;
    return attribute.valueEnd + (attribute.quote ? 1 : 0);
}

// Where the end tag an element lacks goes: where another tag closed it, or
// before the first end tag of an element around it, which HTML may not let
// reach through (a table); else the end of the text.
int missingEndAt(const Place &place, int tag, const MarkupModel::Element &element)
{
    if (element.closer >= 0)
        return element.end;
    QStringList around;
    for (int outer = place.model.parentOf(tag); outer >= 0; outer = place.model.parentOf(outer))
        around << place.model.tagName(outer);
    for (int next = tag + 1; next < place.model.tagCount(); ++next) {
        const Markup::Tag t = place.model.tag(next);
        if (t.kind == Markup::TagKind::End && place.model.partner(next) < tag && around.contains(place.model.tagName(next)))
            return t.start;
    }
    return element.end;
}

// The end tags an element lacks, with those of what is open inside it.
void closeElement(const Place &place, std::vector<Fix> &fixes)
{
    const int tag = place.startTag();
    if (tag < 0)
        return;
    const MarkupModel::Element element = place.model.element(tag);
    if (!element.unclosed)
        return;
    const int end = missingEndAt(place, tag, element);
    QString endTags;
    for (int inside = place.model.openElementAt(end); inside > tag;
         inside = place.model.parentOf(inside))
        endTags += QStringLiteral("</%1>").arg(place.nameOf(inside));
    endTags += QStringLiteral("</%1>").arg(place.nameOf(tag));
    fixes.push_back({QStringLiteral("Добавить %1").arg(endTags), {{end, 0, endTags}}});
}

// alt="" as the last attribute of a picture or an area.
void addEmptyAlt(const Place &place, std::vector<Fix> &fixes)
{
    const int tag = place.startTag();
    if (tag < 0 || !place.finding.arguments.contains(QStringLiteral("alt")))
        return;
    const std::vector<Attribute> attributes = place.model.attributes(place.text, tag);
    const bool hasAlt = std::any_of(attributes.begin(), attributes.end(), [&place](const Attribute &a) {
        return place.written(a.nameStart, a.nameEnd).compare(u"alt", Qt::CaseInsensitive) == 0;
    });
    if (hasAlt)
        return;
    const int at = attributes.empty() ? place.model.tag(tag).nameEnd : attributeEnd(attributes.back());
    fixes.push_back({QStringLiteral("Добавить alt=\"\""), {{at, 0, QStringLiteral(" alt=\"\"")}}});
}

void escapeAmpersand(const Place &place, std::vector<Fix> &fixes)
{
    if (place.text.peek(place.position) == u'&')
        fixes.push_back({QStringLiteral("Записать & как &amp;"), {{place.position, 1, QStringLiteral("&amp;")}}});
}

void removeEndTag(const Place &place, std::vector<Fix> &fixes)
{
    const int tag = place.tag();
    if (tag < 0 || place.model.tag(tag).kind != Markup::TagKind::End)
        return;
    const Markup::Tag t = place.model.tag(tag);
    fixes.push_back({QStringLiteral("Удалить лишний </%1>").arg(place.nameOf(tag)), {{t.start, t.end - t.start, {}}}});
}

// A bare word after an unquoted value that is no attribute of the element
// belongs to the value: <img src=my picture.jpg>.
bool belongsToValue(const QString &element, const QString &word, const Attribute &attribute)
{
    return attribute.valueStart < 0 && !word.startsWith(u"data-") && !word.startsWith(u"aria-")
           && !HtmlVocabulary::instance().attribute(element, word);
}

// Every unquoted value of the start tag there in double quotes.
void quoteValues(const Place &place, std::vector<Fix> &fixes)
{
    const int tag = place.startTag();
    if (tag < 0)
        return;
    const QString element = place.model.tagName(tag);
    std::vector<TextReplacement> edits;
    const std::vector<Attribute> attributes = place.model.attributes(place.text, tag);
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        const Attribute &attribute = attributes[k];
        if (attribute.valueStart < 0 || attribute.quote)
            continue;
        int end = attribute.valueEnd;
        while (k + 1 < attributes.size()
               && belongsToValue(element, place.written(attributes[k + 1].nameStart, attributes[k + 1].nameEnd),
                                 attributes[k + 1]))
            end = attributes[++k].nameEnd;
        QString value = place.written(attribute.valueStart, end);
        value.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        edits.push_back({attribute.valueStart, end - attribute.valueStart, QLatin1Char('"') + value + QLatin1Char('"')});
    }
    if (!edits.empty())
        fixes.push_back({QStringLiteral("Взять значения атрибутов в кавычки"), std::move(edits)});
}

struct KeyFixes {
    const char *key;
    Maker make;
};
const KeyFixes keyFixes[] = {
    {"MISSING_ENDTAG_BEFORE", closeElement},
    {"MISSING_ENDTAG_FOR", closeElement},
    {"MISSING_ATTRIBUTE", addEmptyAlt},
    {"UNKNOWN_ENTITY", escapeAmpersand},
    {"UNESCAPED_AMPERSAND", escapeAmpersand},
    {"DISCARDING_UNEXPECTED", removeEndTag},
    {"UNEXPECTED_ENDTAG", removeEndTag},
    {"UNEXPECTED_ENDTAG_ERR", removeEndTag},
    {"UNEXPECTED_ENDTAG_IN", removeEndTag},
};

} // namespace

std::vector<Fix> QuickFixes::of(const MarkupModel &model, const TextParts &text, const MarkupFinding &finding, int position)
{
    const Place place{model, text, finding, position};
    std::vector<Fix> fixes;
    for (const KeyFixes &known : keyFixes) {
        if (finding.key == QLatin1String(known.key))
            known.make(place, fixes);
    }
    // Whatever is wrong with a tag, unquoted values may be why.
    quoteValues(place, fixes);
    return fixes;
}
