#include "core/preview/sourcetags.h"
#include "testmain.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// "name@start" for each tag; -1 for one an edit took away.
QString describe(const SourceTags &tags)
{
    QStringList out;
    for (int k = 0; k < tags.count(); ++k)
        out << tags.names().at(k) + u'@' + QString::number(tags.start(k));
    return out.join(u' ');
}

// Innermost first, as names.
QString around(const SourceTags &tags, int pos)
{
    QStringList out;
    for (int tag : tags.elementsAt(pos))
        out << tags.names().at(tag);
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
    void edits_data();
    void edits();
    void editsAgreeWithScanningAgain();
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
    QTest::newRow("quoted > in a value") << "<a title=\"1 > 0\" href='>'><b>" << "a@0 b@26";
    QTest::newRow("quote inside a name") << "<a x\"y>z<b>" << "a@0 b@8";
    QTest::newRow("script text") << "<script>if (a<b) s='<p>';</script><i>" << "script@0 i@34";
    QTest::newRow("end tag of a script in upper case") << "<script>x</SCRIPT><i>" << "script@0 i@18";
    QTest::newRow("style, title, textarea") << "<style>a<b</style><title><t></title><textarea><u></textarea>"
                                            << "style@0 title@18 textarea@36";
    QTest::newRow("script never closed") << "<script><b>" << "script@0";
    QTest::newRow("less-than in text") << "a < b <3 </ c> <p>" << "p@15";
    QTest::newRow("an end tag without a name hides what follows up to >") << "</ c <p>x<b>" << "b@9";
    QTest::newRow("cut-off tag") << "<p><img src=\"x" << "p@0";
    QTest::newRow("paragraph separators") << u"<p\u2029class=a>\u2029<b>"_s << "p@0 b@12";
}

void TestSourceTags::scan()
{
    QFETCH(QString, text);
    QFETCH(QString, tags);
    QCOMPARE(describe(SourceTags::scan(text)), tags);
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
    QTest::newRow("after the last end tag") << page << int(page.size()) << "";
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
    QCOMPARE(::around(SourceTags::scan(text), pos), around);
}

void TestSourceTags::edits_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("around");
    // On "<div><p>ab</p><i>c</i></div>".
    QTest::newRow("typing before a tag moves it") << 5 << 0 << "xyz" << "div@0 p@8 i@17" << 19 << "i div";
    QTest::newRow("typing inside an element widens it") << 9 << 0 << "xyz" << "div@0 p@5 i@17" << 13 << "p div";
    QTest::newRow("typing right after an end tag stays out")
        << 14 << 0 << "x" << "div@0 p@5 i@15" << 14 << "div";
    QTest::newRow("a removed tag is gone") << 5 << 9 << "" << "div@0 p@-1 i@5" << 5 << "i div";
    QTest::newRow("removing the end of an element shortens it")
        << 8 << 6 << "" << "div@0 p@5 i@8" << 7 << "p div";
    QTest::newRow("replacing a tag") << 14 << 3 << "<u>" << "div@0 p@5 i@-1" << 15 << "div";
}

void TestSourceTags::edits()
{
    QFETCH(int, pos);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(QString, tags);
    QFETCH(int, probe);
    QFETCH(QString, around);
    QString text = "<div><p>ab</p><i>c</i></div>";
    SourceTags scanned = SourceTags::scan(text);
    scanned.adjust(pos, removed, int(added.size()));
    text.replace(pos, removed, added);
    QCOMPARE(describe(scanned), tags);
    QCOMPARE(::around(scanned, probe), around);
}

// Text typed or deleted between tags leaves every tag and every span where
// scanning the new text finds them.
void TestSourceTags::editsAgreeWithScanningAgain()
{
    const QStringList pieces{
        "<div>", "</div>", "<p class=\"a > b\">", "words ", "<br>", "<!-- <b> -->",
        "<script>if (a<b) s='</p>';</script>", u"\u2029"_s, "<img src='x.gif'>", "</p>",
        "<b>", "</b>", "<table>", "<tr><td>", "</table>", "</span>",
    };
    QRandomGenerator random(15);
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int k = 0; k < 30; ++k)
            text += pieces.at(random.bounded(int(pieces.size())));
        SourceTags tags = SourceTags::scan(text);
        for (int edit = 0; edit < 20; ++edit) {
            // Only inside the text of "words ": never in a tag or a script.
            QList<int> places;
            for (qsizetype at = text.indexOf("words"); at >= 0; at = text.indexOf("words", at + 1))
                places << int(at) + 1;
            if (places.isEmpty())
                break;
            const int pos = places.at(random.bounded(int(places.size())));
            const bool remove = random.bounded(2) == 0;
            const int removed = remove ? 2 : 0;
            const QString added = remove ? QString() : QStringLiteral("typed");
            text.replace(pos, removed, added);
            tags.adjust(pos, removed, int(added.size()));
            const SourceTags fresh = SourceTags::scan(text);
            QCOMPARE(tags.count(), fresh.count());
            for (int probe = 0; probe <= text.size(); ++probe)
                QCOMPARE(tags.elementsAt(probe), fresh.elementsAt(probe));
            for (int k = 0; k < tags.count(); ++k)
                QCOMPARE(tags.start(k), fresh.start(k));
        }
    }
}

TESSARIN_TEST_MAIN(TestSourceTags)
#include "tst_sourcetags.moc"
