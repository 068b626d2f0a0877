#pragma once
// What the program knows of HTML's words: the elements and attributes of
// HTML 4.01 and HTML5 with a Russian description each, which elements are
// void, the values of enumerated attributes, what HTML5 made obsolete and what
// to use instead, and the named character references with the characters
// they stand for. Read once from the program's data; lookups ignore case and
// may come from any thread.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class HtmlVocabulary
{
public:
    struct Attribute {
        QString name;
        QString description;
        QStringList values; // of an enumerated attribute
        bool isBoolean = false;
        QString replacement; // what to use instead; empty while it is current
        bool isObsolete() const { return !replacement.isEmpty(); }
    };
    struct Element {
        QString name;
        QString description;
        bool isVoid = false;
        QString replacement;
        std::vector<Attribute> attributes; // its own, by name; the global ones apply too
        bool isObsolete() const { return !replacement.isEmpty(); }
    };
    struct Reference {
        QString name;        // without "&"; most end with ";"
        QString characters;  // what it stands for
        QString description; // for the common ones
    };

    static const HtmlVocabulary &instance();

    // By name.
    const std::vector<Element> &elements() const { return elements_; }
    const Element *element(QStringView name) const;
    // The attributes every element takes, by name.
    const std::vector<Attribute> &globalAttributes() const { return global_; }
    // An element's own attribute or a global one; of an unknown element,
    // a global one.
    const Attribute *attribute(QStringView element, QStringView name) const;
    // An element's own attributes and the global ones, by name.
    std::vector<const Attribute *> attributesOf(QStringView element) const;

    // In the order of their names.
    const std::vector<Reference> &references() const { return references_; }
    // By the name after "&", with its ";" or without; case counts.
    const Reference *reference(QStringView name) const;

    // "устарел, используйте …", or nothing for what is current.
    static QString obsoleteNote(const QString &replacement);

private:
    HtmlVocabulary();

    std::vector<Element> elements_;
    std::vector<Attribute> global_;
    std::vector<Reference> references_;
};
