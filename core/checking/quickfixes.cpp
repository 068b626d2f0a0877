#include "core/checking/quickfixes.h"

#include "core/checking/pagemarkup.h"
#include "core/html/htmlvocabulary.h"

#include <algorithm>
#include <functional>

namespace {

using QuickFixes::Fix;
using PageMarkup::Tag;

struct Place {
    QStringView text;
    const MarkupFinding &finding;
    qsizetype position;
    std::optional<Tag> tag() const { return PageMarkup::tagAt(text, position); }
};

using Maker = std::function<void(const Place &, std::vector<Fix> &)>;

// The end tags an element lacks, with those of what is open inside it.
void closeElement(const Place &place, std::vector<Fix> &fixes)
{
    const std::optional<Tag> tag = place.tag();
    if (!tag || tag->isEnd)
        return;
    const std::optional<PageMarkup::ElementEnd> end = PageMarkup::missingEnd(place.text, *tag);
    if (!end)
        return;
    QString endTags;
    for (const QString &inside : end->openInside)
        endTags += QStringLiteral("</%1>").arg(inside);
    endTags += QStringLiteral("</%1>").arg(tag->name);
    fixes.push_back({QStringLiteral("Добавить %1").arg(endTags), {{end->position, 0, endTags}}});
}

// alt="" as the last attribute of a picture or an area.
void addEmptyAlt(const Place &place, std::vector<Fix> &fixes)
{
    const std::optional<Tag> tag = place.tag();
    if (!tag || tag->isEnd || !place.finding.arguments.contains(QStringLiteral("alt")))
        return;
    const bool hasAlt = std::any_of(tag->attributes.begin(), tag->attributes.end(),
                                    [](const PageMarkup::Attribute &a) { return a.name.compare(u"alt", Qt::CaseInsensitive) == 0; });
    if (hasAlt)
        return;
    const qsizetype at = tag->attributes.empty() ? tag->start + 1 + tag->name.size() : tag->attributes.back().end;
    const QString alt = QStringLiteral(" alt=\"\"");
    fixes.push_back({QStringLiteral("Добавить alt=\"\""), {{at, 0, alt}}});
}

void escapeAmpersand(const Place &place, std::vector<Fix> &fixes)
{
    if (place.position < place.text.size() && place.text[place.position] == u'&')
        fixes.push_back({QStringLiteral("Записать & как &amp;"), {{place.position, 1, QStringLiteral("&amp;")}}});
}

void removeEndTag(const Place &place, std::vector<Fix> &fixes)
{
    const std::optional<Tag> tag = place.tag();
    if (!tag || !tag->isEnd)
        return;
    fixes.push_back({QStringLiteral("Удалить лишний </%1>").arg(tag->name), {{tag->start, tag->end - tag->start, {}}}});
}

// A bare word after an unquoted value that is no attribute of the element
// belongs to the value: <img src=my picture.jpg>.
bool belongsToValue(const QString &element, const PageMarkup::Attribute &word)
{
    return !word.hasValue() && !word.name.startsWith(u"data-") && !word.name.startsWith(u"aria-")
           && !HtmlVocabulary::instance().attribute(element, word.name);
}

// Every unquoted value of the start tag there in double quotes.
void quoteValues(const Place &place, std::vector<Fix> &fixes)
{
    const std::optional<Tag> tag = place.tag();
    if (!tag || tag->isEnd)
        return;
    std::vector<TextReplacement> edits;
    const auto &attributes = tag->attributes;
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        const PageMarkup::Attribute &attribute = attributes[k];
        if (!attribute.hasValue() || attribute.quoted)
            continue;
        qsizetype end = attribute.valueEnd;
        while (k + 1 < attributes.size() && belongsToValue(tag->name, attributes[k + 1]))
            end = attributes[++k].end;
        QString value = place.text.sliced(attribute.valueStart, end - attribute.valueStart).toString();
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

std::vector<Fix> QuickFixes::of(QStringView text, const MarkupFinding &finding, qsizetype position)
{
    const Place place{text, finding, position};
    std::vector<Fix> fixes;
    for (const KeyFixes &known : keyFixes) {
        if (finding.key == QLatin1String(known.key))
            known.make(place, fixes);
    }
    // Whatever is wrong with a tag, unquoted values may be why.
    quoteValues(place, fixes);
    return fixes;
}
