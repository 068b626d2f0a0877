/*
 * Checks how start tags are found in HTML source and which elements surround a position in it.
 * Both tests build a markup model from a text, ask SourceTags about it and flatten the answer into
 * one string, so a data row is just a source text and the expected line. Tags are handled as
 * indexes into the model, and positions count UTF-16 units from the start of the text.
 */
#include "core/preview/sourcetags.h"
#include "testmain.h"

using namespace Qt::StringLiterals;

namespace {

MarkupModel modelOf(const QString &text)
{
    MarkupModel model;
    model.read(TextParts(text));
    return model;
}

// "name@start" for each start tag the page matches an element to.
QString describe(const QString &text)
{
    const MarkupModel model = modelOf(text);
    const QStringList names = SourceTags::names(model);
    QStringList out;
    for (int k = 0; k < names.size(); ++k) {
        // An empty name marks a tag that no element of the page matches. It is skipped but still
        // counted, since k must stay the tag's index in the model for start() to find it.
        if (!names.at(k).isEmpty())
            out << names.at(k) + u'@' + QString::number(SourceTags::start(model, k));
    }
    return out.join(u' ');
}

// Innermost first, as names.
QString around(const QString &text, int pos)
{
    const MarkupModel model = modelOf(text);
    QStringList out;
    for (int tag : SourceTags::elementsAt(model, pos))
        out << SourceTags::nameFor(model, tag);
    return out.join(u' ');
}

} // namespace

class TestSourceTags : public QObject
{
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void elementsAt_data();
    void elementsAt();
};

void TestSourceTags::scan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tags");
    QTest::newRow("nested") << "<html><body><p>a</p></body></html>" << "html@0 body@6 p@12";
    QTest::newRow("names in lower case") << "<DIV><Br></DIV>" << "div@0 br@5";
    QTest::newRow("comment") << "<!-- <b> --><i>" << "i@12";
    QTest::newRow("abrupt comment") << "<!--><b>" << "b@5";
    QTest::newRow("doctype and processing") << "<!DOCTYPE html><?xml x?><p>" << "p@24";
    // The > signs inside quoted values do not end the tag; it runs to offset 25, so the next one
    // starts at 26.
    QTest::newRow("quoted > in a value") << "<a title=\"1 > 0\" href='>'><b>" << "a@0 b@26";
    // A quote opens a value only after an equals sign. Here it is part of the attribute name, so
    // the first > ends the tag and b starts at 8.
    QTest::newRow("quote inside a name") << "<a x\"y>z<b>" << "a@0 b@8";
    QTest::newRow("script text") << "<script>if (a<b) s='<p>';</script><i>" << "script@0 i@34";
    QTest::newRow("end tag of a script in upper case") << "<script>x</SCRIPT><i>" << "script@0 i@18";
    QTest::newRow("style, title, textarea") << "<style>a<b</style><title><t></title><textarea><u></textarea>"
                                            << "style@0 title@18 textarea@36";
    QTest::newRow("script never closed") << "<script><b>" << "script@0";
    QTest::newRow("less-than in text") << "a < b <3 </ c> <p>" << "p@15";
    // The skipped stretch runs from 0 to the > at 7 and takes the p tag with it.
    QTest::newRow("an end tag without a name hides what follows up to >") << "</ c <p>x<b>" << "b@9";
    QTest::newRow("cut-off tag") << "<p><img src=\"x" << "p@0";
    // U+2029 is the character Qt's text documents put between blocks; inside a tag it must count
    // as white space.
    QTest::newRow("paragraph separators") << u"<p\u2029class=a>\u2029<b>"_s << "p@0 b@12";
}

void TestSourceTags::scan()
{
    QFETCH(QString, text);
    QFETCH(QString, tags);
    QCOMPARE(describe(text), tags);
}

void TestSourceTags::elementsAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("around");
    const QString page = "<body><p>one <b>two</b> three</p><br></body>";
    QTest::newRow("before everything") << page << 0 << "body";
    QTest::newRow("on a start tag") << page << 6 << "p body";
    QTest::newRow("inside an element") << page << 17 << "b p body";
    QTest::newRow("right after an end tag") << page << 23 << "p body";
    QTest::newRow("in a void element") << page << 35 << "br body";
    // An element covers its start tag up to, but not including, the position after its end tag.
    // The unclosed paragraph further down still holds the position at the very end of its text.
    QTest::newRow("after the last end tag") << page << int(page.size()) << "";
    // The second item starts at 9 and closes the first, so position 13 lies in one li and not in
    // two nested ones.
    QTest::newRow("a list item ends at the next")
        << "<ul><li>a<li>b</ul>x" << 13 << "li ul";
    QTest::newRow("after the list") << "<ul><li>a<li>b</ul>x" << 19 << "";
    QTest::newRow("stray end tag ignored") << "<div></span>x</div>" << 12 << "div";
    QTest::newRow("end tag closes what is inside")
        << "<div><span><i>x</div>y" << 21 << "";
    QTest::newRow("unclosed at the end of the text") << "<p>abc" << 6 << "p";
    QTest::newRow("no tags") << "plain" << 2 << "";
}

void TestSourceTags::elementsAt()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(QString, around);
    // The fetched variable hides the function of the same name, hence the leading colons.
    QCOMPARE(::around(text, pos), around);
}

TESSARIN_TEST_MAIN(TestSourceTags)
#include "tst_sourcetags.moc"
