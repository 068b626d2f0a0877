/*
 * Finds out what the caret stands in and what completion can offer there, and explains or lists
 * names in tags. placeAt asks the model for the tag or piece before the caret and returns a Place:
 * a kind, the stretch of the word and, for attributes, the element and the names already given.
 * choicesAt needs just that Place and the vocabulary, not the text. describeAt and obsoleteNamesIn
 * skip the Place and go from the model's tags straight to the vocabulary.
 */
#include "core/markup/markuphelp.h"

#include "core/html/htmlvocabulary.h"

namespace {

using MarkupHelp::Choice;
using MarkupHelp::Place;
using Kind = MarkupHelp::Place::Kind;

// Lines in the text end in U+2029, the paragraph separator, so a search for "\n" would miss them.
constexpr char16_t lineBreak = 0x2029;

// ASCII letters and digits, as in "h1" or "frac12". Neither "#" nor ";" counts, which
// referenceStart and referencePlace build on.
bool isNameCharacter(char16_t c)
{
    return HtmlTokenizer::isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The characters of an element's or attribute's name as completion writes them.
bool isWordCharacter(char16_t c)
{
    return isNameCharacter(c) || c == u'-';
}

QString written(const TextParts &text, int from, int to)
{
    return text.mid(from, to - from);
}

// The end of the word from pos on.
int wordEnd(const TextParts &text, int pos, bool (*inWord)(char16_t) = isWordCharacter)
{
    // Gives pos itself when no word character stands there, so a place may be empty.
    while (pos < text.size() && inWord(text.at(pos)))
        ++pos;
    return pos;
}

int wordStart(const TextParts &text, int pos)
{
    while (pos > 0 && isWordCharacter(text.at(pos - 1)))
        --pos;
    return pos;
}

// Whether what follows a word goes on with the construct it names.
bool goesOn(const TextParts &text, int pos)
{
    const int next = text.peek(pos);
    // The end of the text and a line break do not count: there the word stands alone.
    return next == u' ' || next == u'\t' || next == u'>' || next == u'/' || next == u'=';
}

// The "&" of a reference being written just before pos, or -1.
int referenceStart(const TextParts &text, int pos)
{
    // Bounds the walk back from the caret. The "&" is one of the 32 characters looked at, so at
    // most 31 may stand between it and the caret.
    constexpr int longestName = 32;
    for (int at = pos - 1; at >= 0 && at >= pos - longestName; --at) {
        const char16_t c = text.at(at);
        if (c == u'&')
            return at;
        // A space, another sign or the "#" of a numeric reference ends the search.
        if (!isNameCharacter(c))
            return -1;
    }
    return -1;
}

// Starts after the "&" and takes in a ";" already there, because the names offered end in one and
// it would otherwise be doubled. In "&amp;" with amp 0 and the caret at 3, the word ends at 4 and
// the place is 1 to 5.
Place referencePlace(const TextParts &text, int amp, int pos)
{
    Place place{Kind::Reference, amp + 1, wordEnd(text, pos, isNameCharacter)};
    if (place.to < text.size() && text.at(place.to) == u';')
        ++place.to;
    return place;
}

// The caret inside a start tag, at pos, before its ">".
Place placeInStartTag(const MarkupModel &model, const TextParts &text, int tagIndex, int pos)
{
    const Markup::Tag tag = model.tag(tagIndex);
    const QString element = model.tagName(tagIndex);
    // The caret right behind the name still belongs to it, as it does while the name is being
    // typed.
    if (pos <= tag.nameEnd) {
        // A name runs on to a space or ">", over a "<" too: the word is what completion writes.
        Place place{Kind::ElementName, tag.nameStart(), wordEnd(text, pos)};
        place.keepsRest = goesOn(text, place.to);
        return place;
    }
    const std::vector<HtmlTokenizer::Attribute> attributes = model.attributes(text, tagIndex);
    // The names of the tag's attributes but the excepted one, so that the attribute under the
    // caret is still offered itself. They are told apart by address, not by name: a second
    // attribute of the same name still counts as given.
    const auto others = [&](const HtmlTokenizer::Attribute *except) {
        QStringList names;
        for (const HtmlTokenizer::Attribute &attribute : attributes) {
            if (&attribute != except)
                names << written(text, attribute.nameStart, attribute.nameEnd).toLower();
        }
        return names;
    };
    for (const HtmlTokenizer::Attribute &attribute : attributes) {
        // Both ends count, so the caret fits between the quotes of an empty value. An unquoted
        // value has quote 0 and gets no place here.
        if (attribute.quote && attribute.valueStart <= pos && pos <= attribute.valueEnd) {
            // A reference inside a value comes before the value itself. The -1 for no reference
            // fails this test too.
            if (const int amp = referenceStart(text, pos); amp >= attribute.valueStart)
                return referencePlace(text, amp, pos);
            // A value left open runs on to some later quote: only what is before the caret is its own.
            const bool onOneLine = text.find(lineBreak, pos, attribute.valueEnd) == attribute.valueEnd;
            Place place{Kind::AttributeValue, attribute.valueStart, onOneLine ? attribute.valueEnd : pos};
            place.element = element;
            place.attribute = written(text, attribute.nameStart, attribute.nameEnd).toLower();
            return place;
        }
        if (attribute.nameStart <= pos && pos <= attribute.nameEnd) {
            Place place{Kind::AttributeName, attribute.nameStart, attribute.nameEnd, element};
            place.given = others(&attribute);
            // valueStart is -1 for an attribute without a value; otherwise something follows the
            // name that has to stay.
            place.keepsRest = attribute.valueStart >= 0;
            return place;
        }
    }
    // A new attribute starts after white space only. Right after a closing quote, a "/" or a
    // character of an unquoted value nothing is offered.
    if (!HtmlTokenizer::isSpace(text.at(pos - 1)))
        return {};
    Place place{Kind::AttributeName, pos, pos, element};
    // With no attribute excepted, all the names in the tag count as given.
    place.given = others(nullptr);
    return place;
}

QString hintOf(const QString &description, const QString &replacement)
{
    return replacement.isEmpty() ? description : description + QStringLiteral(" — ") + HtmlVocabulary::obsoleteNote(replacement);
}

// "<font> — устарел, …" over the description, or "<table> — таблица".
QString describe(const QString &name, const QString &description, const QString &replacement)
{
    if (replacement.isEmpty())
        return name + QStringLiteral(" — ") + description;
    return name + QStringLiteral(" — ") + HtmlVocabulary::obsoleteNote(replacement) + QLatin1Char('\n') + description;
}

} // namespace

Place MarkupHelp::placeAt(const MarkupModel &model, const TextParts &text, int pos)
{
    // The caret stands between characters, and what it belongs to is judged by the one before it.
    // Right before a "<" it is thus still in what precedes the tag.
    if (pos > 0) {
        const int tagIndex = model.tagAt(pos - 1);
        if (tagIndex >= 0) {
            const Markup::Tag tag = model.tag(tagIndex);
            // A caret at the end of a finished tag is behind its ">". An unfinished tag has none,
            // so at its end the caret is still inside, which is the usual case while a tag is
            // being typed at the end of the text.
            const bool beforeItsEnd = pos < tag.end || tag.has(Markup::TagFlag::Unfinished);
            if (beforeItsEnd)
                return tag.kind == Markup::TagKind::Start ? placeInStartTag(model, text, tagIndex, pos) : Place{};
            // Just after a tag: in the text it leads into.
            const bool toText = HtmlTokenizer::stateAfter(tag).gap == Markup::Gap::Data;
            // The word starts at the caret, as the tag ends there. After the start tag of a
            // script, style, title or the like there is no place.
            return toText ? Place{Kind::Text, pos, wordEnd(text, pos)} : Place{};
        }
    }
    // At the start of the text no character precedes the caret, so an empty text piece takes its
    // role.
    const MarkupModel::Piece before = pos > 0 ? model.pieceAt(pos - 1) : MarkupModel::Piece{MarkupModel::Kind::Text, 0, 0};
    const bool inText = before.kind == MarkupModel::Kind::Text || before.kind == MarkupModel::Kind::Reference;
    if (!inText)
        return {};
    // Must come before the element test below: references count in title and textarea, though tags
    // do not.
    if (const int amp = referenceStart(text, pos); amp >= 0)
        return referencePlace(text, amp, pos);
    // Title and textarea hold text only.
    if (before.element != MarkupModel::noElement)
        return {};
    // A "<" with no letter after it starts no tag, so the model has it as text. Here it is taken
    // as an element name about to be written, with an empty word.
    if (pos > 0 && text.at(pos - 1) == u'<')
        return {Kind::ElementName, pos, wordEnd(text, pos)};
    return {Kind::Text, wordStart(text, pos), wordEnd(text, pos)};
}

std::vector<Choice> MarkupHelp::elementChoices()
{
    std::vector<Choice> choices;
    for (const HtmlVocabulary::Element &element : HtmlVocabulary::instance().elements())
        choices.push_back({element.name, hintOf(element.description, element.replacement), element.isObsolete()});
    return choices;
}

std::vector<Choice> MarkupHelp::choicesAt(const Place &place)
{
    const HtmlVocabulary &vocabulary = HtmlVocabulary::instance();
    std::vector<Choice> choices;
    switch (place.kind) {
    // A Text place yields nothing here; elementChoices can be called directly for it.
    case Kind::None:
    case Kind::Text:
        break;
    case Kind::ElementName:
        return elementChoices();
    case Kind::AttributeName:
        for (const HtmlVocabulary::Attribute *attribute : vocabulary.attributesOf(place.element)) {
            // The names in given are lower case, so the test finds an attribute written in
            // capitals too.
            if (!place.given.contains(attribute->name))
                choices.push_back({attribute->name, hintOf(attribute->description, attribute->replacement),
                                   attribute->isObsolete()});
        }
        break;
    case Kind::AttributeValue:
        // Null for an attribute the vocabulary does not know, which leaves the list empty.
        if (const HtmlVocabulary::Attribute *attribute = vocabulary.attribute(place.element, place.attribute)) {
            for (const QString &value : attribute->values)
                choices.push_back({value, attribute->description});
        }
        break;
    case Kind::Reference: {
        // The common ones, which have a description, first.
        std::vector<Choice> rest;
        for (const HtmlVocabulary::Reference &reference : vocabulary.references()) {
            // HTML lists some references both with and without the ";", such as "amp" and "amp;".
            // Keeping the closed form avoids offering them twice and suits referencePlace, whose
            // stretch takes in the ";".
            if (!reference.name.endsWith(u';'))
                continue;
            const QString shown = reference.description.isEmpty()
                                      ? reference.characters
                                      : reference.characters + QStringLiteral("  ") + reference.description;
            (reference.description.isEmpty() ? rest : choices).push_back({reference.name, shown});
        }
        // Both lists keep the vocabulary's order within themselves.
        choices.insert(choices.end(), rest.begin(), rest.end());
        break;
    }
    }
    return choices;
}

QString MarkupHelp::describeAt(const MarkupModel &model, const TextParts &text, int pos)
{
    // Here pos is the character itself, not a caret behind one, so tagAt gets pos and not pos - 1,
    // and the ends of names below are left out.
    const int tagIndex = model.tagAt(pos);
    if (tagIndex < 0)
        return {};
    const HtmlVocabulary &vocabulary = HtmlVocabulary::instance();
    const Markup::Tag tag = model.tag(tagIndex);
    const QString element = model.tagName(tagIndex);
    // Comes before the test for a start tag, so the name in an end tag is described as well.
    if (tag.nameStart() <= pos && pos < tag.nameEnd) {
        const HtmlVocabulary::Element *known = vocabulary.element(element);
        return known ? describe(QLatin1Char('<') + element + QLatin1Char('>'), known->description, known->replacement)
                     : QString();
    }
    if (tag.kind != Markup::TagKind::Start)
        return {};
    for (const HtmlTokenizer::Attribute &attribute : model.attributes(text, tagIndex)) {
        if (attribute.nameStart <= pos && pos < attribute.nameEnd) {
            const QString name = written(text, attribute.nameStart, attribute.nameEnd).toLower();
            const HtmlVocabulary::Attribute *known = vocabulary.attribute(element, name);
            return known ? describe(name, known->description, known->replacement) : QString();
        }
    }
    return {};
}

std::vector<std::pair<int, int>> MarkupHelp::obsoleteNamesIn(const MarkupModel &model, const TextParts &text, int from, int to)
{
    const HtmlVocabulary &vocabulary = HtmlVocabulary::instance();
    std::vector<std::pair<int, int>> names;
    // first to last, with last left out; an empty range gives an empty result.
    const auto [first, last] = model.tagsIn(from, to);
    for (int index = first; index < last; ++index) {
        const Markup::Tag tag = model.tag(index);
        const QString element = model.tagName(index);
        // Start and end tags alike, so an obsolete element with both yields two stretches.
        if (const HtmlVocabulary::Element *known = vocabulary.element(element); known && known->isObsolete())
            names.emplace_back(tag.nameStart(), tag.nameEnd);
        if (tag.kind != Markup::TagKind::Start)
            continue;
        for (const HtmlTokenizer::Attribute &attribute : model.attributes(text, index)) {
            const HtmlVocabulary::Attribute *known =
                vocabulary.attribute(element, written(text, attribute.nameStart, attribute.nameEnd));
            // An attribute is looked up together with its element, as it may be obsolete on one
            // and not on another. Unknown ones give null and are passed over.
            if (known && known->isObsolete())
                names.emplace_back(attribute.nameStart, attribute.nameEnd);
        }
    }
    return names;
}
