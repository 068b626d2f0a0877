/*
 * Fills three vectors from two JSON resources when instance() is first called, sorts each by name
 * and answers lookups by binary search. Shared attribute entries are laid under each element's
 * own, so every stored attribute is complete in itself. Nothing changes the vectors after the
 * constructor, which is why the pointers handed out stay valid and lookups need no lock.
 */
#include "core/html/htmlvocabulary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    // Opened outside the assertion, because Q_ASSERT_X does not evaluate its condition in builds
    // without assertions. There a file that fails to open reads as empty, and the lists made from
    // it stay empty.
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT_X(opened, "HtmlVocabulary", "the program's HTML data is missing");
    QJsonParseError error;
    QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    Q_ASSERT_X(error.error == QJsonParseError::NoError, "HtmlVocabulary", qPrintable(error.errorString()));
    return json;
}

// An attribute's entry, over the shared one of its name where there is one.
HtmlVocabulary::Attribute attributeOf(const QJsonObject &entry, const QString &name, HtmlVocabulary::Attribute shared = {})
{
    // Starts from the shared entry and overwrites only the fields whose key is present. An entry
    // that gives just "values" thus keeps the shared description, while a key with an empty string
    // clears the shared text.
    HtmlVocabulary::Attribute attribute = std::move(shared);
    attribute.name = name;
    if (entry.contains(QLatin1String("ru")))
        attribute.description = entry.value(QLatin1String("ru")).toString();
    if (entry.contains(QLatin1String("values")))
        attribute.values = entry.value(QLatin1String("values")).toVariant().toStringList();
    if (entry.contains(QLatin1String("boolean")))
        attribute.isBoolean = entry.value(QLatin1String("boolean")).toBool();
    if (entry.contains(QLatin1String("obsolete")))
        attribute.replacement = entry.value(QLatin1String("obsolete")).toString();
    return attribute;
}

template <typename Item>
void sortByName(std::vector<Item> &items)
{
    // QString compares by UTF-16 code unit here, not by locale. The binary searches below rely on
    // this same order, so the two must change together.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.name < b.name; });
}

// The item of a name in items sorted by name, the name's case ignored.
template <typename Item>
const Item *findLowerCased(const std::vector<Item> &items, QStringView name)
{
    // Only the name asked for is lowered; an item is found only if the data spells its name in
    // lower case.
    const QString lower = name.toString().toLower();
    const auto found = std::lower_bound(items.begin(), items.end(), lower,
                                        [](const Item &item, const QString &key) { return item.name < key; });
    // lower_bound gives the first name not less than the key, which may be another one: "di" could
    // land on "div". Hence the test for equality.
    return found != items.end() && found->name == lower ? &*found : nullptr;
}

} // namespace

const HtmlVocabulary &HtmlVocabulary::instance()
{
    // C++ constructs a local static once, even when several threads make the first call together.
    static const HtmlVocabulary vocabulary;
    return vocabulary;
}

HtmlVocabulary::HtmlVocabulary()
{
    const QJsonObject words = readJson(QStringLiteral(":/html/htmlvocabulary.json")).object();
    const QJsonObject shared = words.value(QLatin1String("attributes")).toObject();
    // A name without a shared entry yields an empty object, and so an attribute that has its name
    // and nothing else.
    const auto sharedAttribute = [&shared](const QString &name) {
        return attributeOf(shared.value(name).toObject(), name);
    };
    for (const QJsonValue name : words.value(QLatin1String("global")).toArray())
        global_.push_back(sharedAttribute(name.toString()));
    sortByName(global_);

    const QJsonObject elements = words.value(QLatin1String("elements")).toObject();
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        Element element{it.key(), entry.value(QLatin1String("ru")).toString(),
                        entry.value(QLatin1String("void")).toBool(),
                        entry.value(QLatin1String("obsolete")).toString(), {}};
        for (const QJsonValue attribute : entry.value(QLatin1String("attributes")).toArray()) {
            if (attribute.isString()) {
                element.attributes.push_back(sharedAttribute(attribute.toString()));
            } else {
                const QString name = attribute.toObject().value(QLatin1String("name")).toString();
                // The element's entry wins over the shared one field by field; a plain string in
                // the list, handled above, takes the shared one as it is.
                element.attributes.push_back(attributeOf(attribute.toObject(), name, sharedAttribute(name)));
            }
        }
        // Sorted before the element is moved into the list, since attribute() and attributesOf()
        // search these by halving.
        sortByName(element.attributes);
        elements_.push_back(std::move(element));
    }
    sortByName(elements_);

    const QJsonObject described = words.value(QLatin1String("references")).toObject();
    for (const QJsonValue pair : readJson(QStringLiteral(":/html/characterreferences.json")).array()) {
        const QString name = pair[0].toString();
        references_.push_back({name, pair[1].toString(), described.value(name).toString()});
    }
    sortByName(references_);
    // Has to follow the sort, as reference() searches the sorted list.
    for (auto it = described.begin(); it != described.end(); ++it)
        Q_ASSERT_X(reference(it.key()), "HtmlVocabulary", qPrintable(it.key() + QLatin1String(" is no reference")));
}

const HtmlVocabulary::Element *HtmlVocabulary::element(QStringView name) const
{
    return findLowerCased(elements_, name);
}

const HtmlVocabulary::Attribute *HtmlVocabulary::attribute(QStringView element, QStringView name) const
{
    // The element's own attribute hides a global one of the same name; an unknown element goes
    // straight to the global list.
    if (const Element *known = this->element(element)) {
        if (const Attribute *own = findLowerCased(known->attributes, name))
            return own;
    }
    return findLowerCased(global_, name);
}

std::vector<const HtmlVocabulary::Attribute *> HtmlVocabulary::attributesOf(QStringView element) const
{
    std::vector<const Attribute *> all;
    const Element *known = this->element(element);
    if (known) {
        for (const Attribute &own : known->attributes)
            all.push_back(&own);
    }
    // A global attribute that the element defines itself is left out, so a name found in both
    // lists appears once, with the element's data.
    for (const Attribute &global : global_) {
        if (!known || !findLowerCased(known->attributes, global.name))
            all.push_back(&global);
    }
    std::sort(all.begin(), all.end(), [](const Attribute *a, const Attribute *b) { return a->name < b->name; });
    return all;
}

const HtmlVocabulary::Reference *HtmlVocabulary::reference(QStringView name) const
{
    // The key ends with ";" in either case, so "amp" finds "amp;", and an entry stored without ";"
    // is not returned from here.
    const QString key = name.endsWith(u';') ? name.toString() : name.toString() + QLatin1Char(';');
    const auto found = std::lower_bound(references_.begin(), references_.end(), key,
                                        [](const Reference &reference, const QString &k) { return reference.name < k; });
    return found != references_.end() && found->name == key ? &*found : nullptr;
}

QString HtmlVocabulary::obsoleteNote(const QString &replacement)
{
    return replacement.isEmpty() ? QString() : QStringLiteral("устарел, ") + replacement;
}
