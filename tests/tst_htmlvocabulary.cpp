/*
 * Checks the built-in HTML vocabulary that HtmlVocabulary::instance() hands out: elements, their
 * attributes and the named character references. Some tests walk whole tables for rules that each
 * entry must keep, such as a one-line Russian description, while data-driven ones look up single
 * words by name. The lookups return pointers that are null for an unknown word, so the data-driven
 * tests verify the pointer before they read through it.
 */
#include "core/html/htmlvocabulary.h"
#include "testmain.h"

#include <QRegularExpression>

namespace {

// One line of Russian.
bool isRussianLine(const QString &text)
{
    // The letter ё lies outside the range а to я and has to be named separately. One lower-case
    // Cyrillic letter is enough, so descriptions may also contain Latin words, but an empty one
    // fails.
    static const QRegularExpression cyrillic(QStringLiteral("[а-яё]"));
    return text.contains(cyrillic) && !text.contains(QLatin1Char('\n'));
}

// Keeps the order and any duplicates of the source, which the sorting and uniqueness checks below
// depend on.
QStringList namesOf(const std::vector<const HtmlVocabulary::Attribute *> &attributes)
{
    QStringList names;
    for (const HtmlVocabulary::Attribute *attribute : attributes)
        names << attribute->name;
    return names;
}

} // namespace

class TestHtmlVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void everyWordIsDescribedInRussian();
    void voidElements();
    void elements_data();
    void elements();
    void attributes_data();
    void attributes();
    void elementTakesItsOwnAndGlobalAttributes();
    void references_data();
    void references();
    void wholeReferenceList();
};

void TestHtmlVocabulary::everyWordIsDescribedInRussian()
{
    const HtmlVocabulary &words = HtmlVocabulary::instance();
    // Guards the loop below, which would pass without checking anything if the table were empty.
    QVERIFY(words.elements().size() > 120);
    for (const HtmlVocabulary::Element &element : words.elements()) {
        QVERIFY2(isRussianLine(element.description), qPrintable(element.name));
        // A replacement is present for obsolete elements alone, so an empty one is accepted here,
        // unlike an empty description.
        QVERIFY2(element.replacement.isEmpty() || isRussianLine(element.replacement), qPrintable(element.name));
        // The list includes the global attributes, so these are checked again with each element.
        for (const HtmlVocabulary::Attribute *attribute : words.attributesOf(element.name)) {
            const QString where = element.name + QLatin1Char(' ') + attribute->name;
            QVERIFY2(isRussianLine(attribute->description), qPrintable(where));
            // A boolean attribute counts by being present, so a list of values for it would
            // contradict the flag.
            QVERIFY2(!attribute->isBoolean || attribute->values.isEmpty(), qPrintable(where));
        }
    }
}

void TestHtmlVocabulary::voidElements()
{
    const QStringList voids{"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                            "param", "source", "track", "wbr"};
    for (const HtmlVocabulary::Element &element : HtmlVocabulary::instance().elements()) {
        // Tests just the names the table knows: a void element absent from the table is not
        // reported here.
        if (voids.contains(element.name))
            QVERIFY2(element.isVoid, qPrintable(element.name));
    }
    // The opposite case, so that marking everything void cannot pass. The pointer is read without
    // a check, so each name in this list has to exist in the table.
    for (const char *container : {"p", "div", "table", "td", "li", "script", "a", "font"})
        QVERIFY2(!HtmlVocabulary::instance().element(QString::fromLatin1(container))->isVoid, container);
}

void TestHtmlVocabulary::elements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // a part of it
    // An empty note means that the element is expected to be current.
    QTest::addColumn<QString>("note");        // of its status
    QTest::newRow("current") << "table" << "таблица" << "";
    QTest::newRow("new in HTML5") << "article" << "статья" << "";
    QTest::newRow("obsolete, with what to use instead")
        << "font" << "шрифт" << "устарел, используйте CSS: font-family, color";
    QTest::newRow("obsolete of HTML 4.01 frames") << "frameset" << "фрейм" << "устарел, используйте iframe или CSS";
    QTest::newRow("never standard, still met") << "marquee" << "бегущая строка" << "устарел, используйте CSS: animation";
    // Names are looked up without regard to case, so "CENTER" has to find the same entry as
    // "center".
    QTest::newRow("upper case") << "CENTER" << "середине" << "устарел, используйте CSS: text-align: center; для блока — margin: 0 auto";
}

void TestHtmlVocabulary::elements()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, note);
    const HtmlVocabulary::Element *element = HtmlVocabulary::instance().element(name);
    QVERIFY(element);
    QVERIFY2(element->description.contains(description), qPrintable(element->description));
    // The note is built from the replacement text, so an element without a replacement must give
    // an empty note and not a bare "obsolete".
    QCOMPARE(HtmlVocabulary::obsoleteNote(element->replacement), note);
}

void TestHtmlVocabulary::attributes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("attribute");
    // These are values that must be among those offered, not the full list. An empty list checks
    // none and leaves just the two flags to compare.
    QTest::addColumn<QStringList>("someValues");
    QTest::addColumn<bool>("obsolete");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("input type") << "input" << "type" << QStringList{"text", "checkbox", "email", "date", "color"} << false << false;
    QTest::newRow("button type") << "button" << "type" << QStringList{"submit", "reset", "button"} << false << false;
    // Here "a" and "A", like "i" and "I", are different values, so values must keep their case
    // although names ignore it.
    QTest::newRow("ol type keeps case") << "ol" << "type" << QStringList{"1", "a", "A", "i", "I"} << false << false;
    // The same attribute name is obsolete on ul but not on ol, so the status belongs to the pair
    // of element and attribute.
    QTest::newRow("ul type is obsolete") << "ul" << "type" << QStringList{"disc", "circle", "square"} << true << false;
    QTest::newRow("script type") << "script" << "type" << QStringList{"text/javascript", "module"} << false << false;
    QTest::newRow("form method") << "form" << "method" << QStringList{"get", "post"} << false << false;
    QTest::newRow("link target") << "a" << "target" << QStringList{"_blank", "_self", "_parent", "_top"} << false << false;
    QTest::newRow("global dir") << "p" << "dir" << QStringList{"ltr", "rtl", "auto"} << false << false;
    QTest::newRow("picture align") << "img" << "align" << QStringList{"top", "middle", "left"} << true << false;
    QTest::newRow("cell align") << "td" << "align" << QStringList{"left", "center", "justify", "char"} << true << false;
    QTest::newRow("valign") << "tr" << "valign" << QStringList{"top", "middle", "bottom", "baseline"} << true << false;
    QTest::newRow("area shape") << "area" << "shape" << QStringList{"rect", "circle", "poly"} << false << false;
    QTest::newRow("header scope") << "th" << "scope" << QStringList{"row", "col"} << false << false;
    QTest::newRow("textarea wrap") << "textarea" << "wrap" << QStringList{"soft", "hard"} << false << false;
    QTest::newRow("form autocomplete") << "form" << "autocomplete" << QStringList{"on", "off"} << false << false;
    QTest::newRow("link rel") << "link" << "rel" << QStringList{"stylesheet", "icon"} << false << false;
    QTest::newRow("meta charset") << "meta" << "charset" << QStringList{"utf-8", "windows-1251"} << false << false;
    QTest::newRow("bgcolor is obsolete") << "body" << "bgcolor" << QStringList{} << true << false;
    QTest::newRow("boolean") << "input" << "checked" << QStringList{} << false << true;
    // An element the vocabulary does not know still takes the global attributes, so this lookup
    // must not give null.
    QTest::newRow("global of an unknown element") << "my-widget" << "class" << QStringList{} << false << false;
    QTest::newRow("upper case") << "IMG" << "SRC" << QStringList{} << false << false;
}

void TestHtmlVocabulary::attributes()
{
    QFETCH(QString, element);
    QFETCH(QString, attribute);
    QFETCH(QStringList, someValues);
    QFETCH(bool, obsolete);
    QFETCH(bool, boolean);
    const HtmlVocabulary::Attribute *found = HtmlVocabulary::instance().attribute(element, attribute);
    QVERIFY(found);
    for (const QString &value : someValues)
        QVERIFY2(found->values.contains(value), qPrintable(value));
    QCOMPARE(found->isObsolete(), obsolete);
    QCOMPARE(found->isBoolean, boolean);
}

void TestHtmlVocabulary::elementTakesItsOwnAndGlobalAttributes()
{
    const HtmlVocabulary &words = HtmlVocabulary::instance();
    // Not const, because removeDuplicates() below works on the list itself.
    QStringList img = namesOf(words.attributesOf(u"img"));
    for (const char *name : {"src", "alt", "width", "class", "id", "style", "title", "onclick"})
        QVERIFY2(img.contains(QLatin1String(name)), name);
    QVERIFY(!img.contains(QStringLiteral("href")));
    // Sorted by plain QString comparison, which goes by character code.
    QVERIFY(std::is_sorted(img.begin(), img.end()));
    // removeDuplicates() returns how many entries it took out, so 0 means that own and global
    // attributes were merged without repeats.
    QCOMPARE(img.removeDuplicates(), 0);
    // An element's own attribute of a global name is its own.
    QCOMPARE(words.attribute(u"bdo", u"dir")->values, QStringList({"ltr", "rtl"}));
    // Equal counts show that an unknown element gets the global attributes and nothing more.
    QCOMPARE(namesOf(words.attributesOf(u"my-widget")).size(), int(words.globalAttributes().size()));
    // A known attribute on an element that does not take it gives null, just as an unknown name
    // would.
    QVERIFY(!words.attribute(u"p", u"href"));
}

void TestHtmlVocabulary::references_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("characters");
    // An empty text here says that the reference is expected to have no description at all.
    QTest::addColumn<QString>("description"); // a part of it
    QTest::newRow("nbsp") << "nbsp;" << QString(QChar(0xA0)) << "неразрывный пробел";
    QTest::newRow("without its semicolon") << "nbsp" << QString(QChar(0xA0)) << "неразрывный пробел";
    QTest::newRow("laquo") << "laquo;" << "«" << "ёлочка";
    QTest::newRow("mdash") << "mdash;" << "—" << "тире";
    QTest::newRow("copy") << "copy;" << "©" << "авторского права";
    QTest::newRow("lt") << "lt;" << "<" << "меньше";
    QTest::newRow("amp") << "amp;" << "&" << "амперсанд";
    // Unlike element names, reference names are told apart by case: "Dagger;" and "dagger;" are
    // separate entries.
    QTest::newRow("case counts") << "Dagger;" << "‡" << "";
    QTest::newRow("two characters") << "NotEqualTilde;" << QString::fromUcs4(U"\u2242\u0338") << "";
    // U+1D504 does not fit into 16 bits, so the QString holds it as the surrogate pair D835 DD04,
    // two code units for one character.
    QTest::newRow("beyond 16 bits") << "Afr;" << QString::fromUcs4(U"\U0001D504") << "";
}

void TestHtmlVocabulary::references()
{
    QFETCH(QString, name);
    QFETCH(QString, characters);
    QFETCH(QString, description);
    const HtmlVocabulary::Reference *reference = HtmlVocabulary::instance().reference(name);
    QVERIFY(reference);
    QCOMPARE(reference->characters, characters);
    QVERIFY2(reference->description.contains(description), qPrintable(reference->description));
    // Needed beside the check above, because contains() is true for an empty text whatever the
    // description says.
    QVERIFY(description.isEmpty() == reference->description.isEmpty());
}

void TestHtmlVocabulary::wholeReferenceList()
{
    const auto &references = HtmlVocabulary::instance().references();
    // The HTML standard's list counts forms with and without the semicolon as separate names, so
    // an entry lost or doubled shows up here.
    QCOMPARE(references.size(), std::size_t(2231));
    QVERIFY(!HtmlVocabulary::instance().reference(u"dagger;")->characters.isEmpty());
    QVERIFY(!HtmlVocabulary::instance().reference(u"nosuchname;"));
    for (const HtmlVocabulary::Reference &reference : references)
        QVERIFY2(reference.description.isEmpty() || isRussianLine(reference.description), qPrintable(reference.name));
}

TESSARIN_TEST_MAIN(TestHtmlVocabulary)
#include "tst_htmlvocabulary.moc"
