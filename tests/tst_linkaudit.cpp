/*
 * Checks the link audit of a site on disk and the link extraction beneath it. The audit tests
 * write the SiteFixture site into a temporary directory, run LinkAudit over it and turn the
 * findings into short lines that can be compared as a list. The page tests feed small pieces of
 * HTML to PageLinks and compare the addresses and anchors it collects.
 */
#include "core/site/linkaudit.h"
#include "core/site/pagelinks.h"
#include "sitefixture.h"
#include "testmain.h"

#include <QTemporaryDir>

namespace {

// Short names for the expected lists below. There is no default branch, so a compiler can warn
// when a new kind is not handled.
const char *kindName(LinkFinding::Kind kind)
{
    switch (kind) {
    case LinkFinding::Kind::Missing:
        return "missing";
    case LinkFinding::Kind::WrongCase:
        return "case";
    case LinkFinding::Kind::OtherCodePage:
        return "code page";
    case LinkFinding::Kind::NotEncoded:
        return "not encoded";
    case LinkFinding::Kind::MissingAnchor:
        return "anchor";
    case LinkFinding::Kind::LocalPath:
        return "this computer";
    }
    return "";
}

// "file:line kind -> fix" for each finding.
QStringList described(const LinkAudit::Result &result, const QString &root)
{
    QStringList lines;
    for (const LinkFinding &finding : result.findings) {
        // The fix goes in last because it can hold text such as "%84", which a later arg() would
        // take for a place marker. The path is relative so that the lists do not depend on the
        // temporary directory.
        lines << QStringLiteral("%1:%2 %3 -> %4")
                     .arg(QDir(root).relativeFilePath(finding.file))
                     .arg(finding.link.line)
                     .arg(QLatin1StringView(kindName(finding.kind)), finding.fix);
    }
    return lines;
}

// The picture's address in percent-encoded UTF-8, the fix expected for several kinds of finding.
// From the style sheet in css/ it needs "../" in front.
const QString kot = QStringLiteral("%D1%84%D0%BE%D1%82%D0%BE/%D0%BA%D0%BE%D1%82.gif");

} // namespace

class TestLinkAudit : public QObject
{
    Q_OBJECT
private slots:
    void everyKindOfFinding();
    void openPagesAuditedAsTheyAre();
    void linksOfAPage_data();
    void linksOfAPage();

private:
    // Shared by the tests of this object, so each audit test writes the site again before it runs.
    QTemporaryDir dir_;
};

void TestLinkAudit::everyKindOfFinding()
{
    const SiteFixture site(dir_.path());
    site.write();
    const BackgroundJob::Control control;
    qsizetype lastDone = 0;
    const LinkAudit::Result result = LinkAudit::run(control, site.root, {}, [&](qsizetype done, qsizetype total) {
        // Fails inside the callback and returns from it alone, so the audit itself runs on to its
        // end.
        QVERIFY(done <= total);
        lastDone = done;
    });
    QCOMPARE(lastDone, qsizetype(10)); // five pages and style sheets, read and checked
    QVERIFY(!result.stopped);
    const QStringList expected{
        "css/site.css:2 missing -> ",
        "css/site.css:3 case -> ../" + kot,
        "index.html:10 case -> news.html",
        "index.html:11 missing -> ",
        "index.html:13 code page -> " + kot,
        "index.html:14 not encoded -> " + kot,
        "index.html:15 anchor -> ",
        "index.html:16 anchor -> ",
        "index.html:17 this computer -> " + kot,
        "index.html:18 this computer -> ",
        "index.html:19 this computer -> ",
        "index.html:20 missing -> ",
        "index.html:24 missing -> ",
        "index.html:25 case -> " + kot,
        "index.html:26 case -> news.html?x=1&amp;y=2#archive",
        "index.html:26 case -> ",
        QStringLiteral("sub/страница.htm:3 case -> ../index.html"),
    };
    QCOMPARE(described(result, site.root), expected);
    // The fix stands in for the address as it is written in the page.
    const QString index = SiteFixture::indexPage();
    for (const LinkFinding &finding : result.findings) {
        if (finding.file == site.path("index.html") && finding.link.line == 13)
            QCOMPARE(index.sliced(finding.link.start, finding.link.length),
                     QStringLiteral("%F4%EE%F2%EE/%EA%EE%F2.gif"));
    }
}

// An open page's text is what is audited, not its file.
void TestLinkAudit::openPagesAuditedAsTheyAre()
{
    const SiteFixture site(dir_.path());
    site.write();
    const BackgroundJob::Control control;
    // Open pages are keyed by canonical path, which Qt gives as empty for a file that does not
    // exist, so the site has to be written first.
    const LinkAudit::Result result = LinkAudit::run(
        control, site.root,
        {{QFileInfo(site.path("index.html")).canonicalFilePath(), QStringLiteral("<a href=\"gone.html\">x</a>")}},
        [](qsizetype, qsizetype) {});
    QStringList found = described(result, site.root);
    // The other files are still read from disk and may have findings of their own. Just those of
    // the open page matter here.
    found.removeIf([](const QString &line) { return !line.startsWith(QStringLiteral("index.html:")); });
    QCOMPARE(found, QStringList{"index.html:1 missing -> "});
}

void TestLinkAudit::linksOfAPage_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("anchors");
    QTest::newRow("attributes quoted and not") << "<a href='a.html'><img SRC=b.gif><td background = \"c.gif\">"
                                               << QStringList{"a.html", "b.gif", "c.gif"} << QStringList{};
    // Both kinds of reference are resolved: "&amp;" becomes "&" and "&#50;" becomes "2".
    QTest::newRow("references decoded") << "<a href=\"x.html?a=1&amp;b=&#50;\">" << QStringList{"x.html?a=1&b=2"}
                                        << QStringList{};
    QTest::newRow("comments, scripts and titles hold none")
        << "<!-- <a href=\"no1\"> --><script>'<img src=\"no2\">'</script><title><a href=no3></title>"
           "<textarea><a href=no4></textarea><a href=yes>"
        << QStringList{"yes"} << QStringList{};
    // Covers style elements and style attributes alike: a quoted @import, url() with inner spaces
    // or in capitals, and a CSS comment whose url() must not count.
    QTest::newRow("styles") << "<style>@import 'one.css'; /* url(no) */ p { background: url( two.gif ) }</style>"
                               "<p style=\"background:URL('three.gif')\">"
                            << QStringList{"one.css", "two.gif", "three.gif"} << QStringList{};
    // The name of the link counts as an anchor but the name of the input does not, while an id
    // counts on any of these elements.
    QTest::newRow("anchors: ids, names of links only")
        << "<h1 id=\"top1\"><a name=\"n1\"></a><input name=\"field\"><div ID=upper>" << QStringList{}
        << QStringList{"n1", "top1", "upper"};
    QTest::newRow("noscript shows its markup") << "<noscript><img src=\"counter.gif\"></noscript><a href=after>"
                                               << QStringList{"counter.gif", "after"} << QStringList{};
    // A tag cut off by the end of the text still yields the part of the address read so far, here
    // "b".
    QTest::newRow("an unfinished tag") << "<a href=\"a.html\">ok</a><img src=\"b" << QStringList{"a.html", "b"}
                                       << QStringList{};
}

void TestLinkAudit::linksOfAPage()
{
    QFETCH(QString, html);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, anchors);
    const PageLinks links = PageLinks::ofPage(html);
    QStringList found;
    for (const PageLink &link : links.links)
        found << link.address;
    // Addresses are compared in the order in which they stand in the page.
    QCOMPARE(found, addresses);
    QStringList foundAnchors(links.anchors.begin(), links.anchors.end());
    // Sorted so that the comparison does not depend on the container's order. The expected anchors
    // in the table must therefore be listed in sorted order.
    foundAnchors.sort();
    QCOMPARE(foundAnchors, anchors);
}

TESSARIN_TEST_MAIN(TestLinkAudit)
#include "tst_linkaudit.moc"
