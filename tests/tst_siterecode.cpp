/*
 * Checks that a folder of web files can move from one text encoding to another and back without
 * losing a byte. Each test builds a site in a temporary folder, plans its conversion and then, as
 * the test needs, writes it and restores it. recode() is the shared driver: it plans every file
 * before it writes the first, and gathers the entries a later restore needs. bytesOfSite() takes
 * snapshots, so whole sites are compared as raw bytes and not as decoded text. Backups and records
 * go to a state folder that two runs in one test may share.
 */
#include "core/document/filetext.h"
#include "core/document/runbackups.h"
#include "core/site/siterecode.h"
#include "sitefixture.h"
#include "testmain.h"

#include <QTemporaryDir>

Q_DECLARE_METATYPE(TextEncoding)

namespace {

using Verdict = SiteRecode::Plan::Verdict;

// Every file of the site planned and written; the record kept.
RecodeRecord recode(const QString &site, TextEncoding to, const QString &state)
{
    RecodeRecord record{site, {}};
    std::vector<SiteRecode::Plan> plans;
    // The first pass plans each file on its own. All plans must exist before the site's code page
    // is worked out from them, and before a write changes what a plan would read.
    for (const QString &path : SiteRecode::filesOf(site))
        plans.push_back(SiteRecode::plan(path, to));
    const std::optional<TextEncoding> siteCodePage = SiteRecode::siteCodePage(plans);
    for (SiteRecode::Plan &plan : plans) {
        // Only a file whose code page was merely assumed is planned again, now with the one found
        // for the site. Plans with any other basis stay as the first pass made them.
        if (plan.basis == CodePageBasis::Assumed)
            plan = SiteRecode::plan(plan.path, to, siteCodePage);
        if (plan.verdict != Verdict::Convert)
            continue;
        const SiteRecode::Written written = SiteRecode::write(plan, site, state + "/backups", state + "/records");
        // A write that gives no entry adds nothing to the record. The failure text is dropped
        // here, so a test notices such a write by the number of entries or by the bytes.
        if (written.entry)
            record.entries.push_back(*written.entry);
    }
    return record;
}

// The bytes of every file under the folder, by its path from there.
QMap<QString, QByteArray> bytesOfSite(const QString &site)
{
    // Sorted by relative path, so two snapshots compare equal whatever order filesOf() lists the
    // files in, and a lost or added file shows up as well as a changed byte.
    QMap<QString, QByteArray> files;
    for (const QString &path : SiteRecode::filesOf(site))
        files.insert(QDir(site).relativeFilePath(path), readAll(path));
    return files;
}

// A site all in one code page, with what declares it in every kind of file.
void writeSiteIn(const QString &site, const char *codePage, const QString &charset)
{
    // Russian letters and ASCII punctuation only, so every character exists in all three code
    // pages the tests use. A long dash, for one, would be missing from KOI8-R and CP866 and could
    // not make the trip.
    const QString prose = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. Ёлки-палки, 5.");
    // The page declares its charset twice, and both places have to change. Line endings differ on
    // purpose between the files, CRLF here and LF in the style sheet, since a round trip must keep
    // them too.
    writeAll(site + "/index.html",
             encoded(codePage, QStringLiteral("<html>\r\n<head>\r\n<meta charset=\"%1\">\r\n<meta http-equiv=\"Content-Type\" "
                                              "content=\"text/html; charset=%1\">\r\n</head>\r\n<body>\r\n<p>%2</p>\r\n"
                                              "</body>\r\n</html>\r\n")
                                   .arg(charset, prose)));
    writeAll(site + "/css/site.css",
             encoded(codePage, QStringLiteral("@charset \"%1\";\n/* %2 */\nbody { color: navy }\n").arg(charset, prose)));
    // This file declares no encoding, so its code page has to be found without one. It also has no
    // newline at its end, which must not appear after conversion.
    writeAll(site + "/menu.js", encoded(codePage, QStringLiteral("// %1\r\nvar a = 'меню';").arg(prose)));
    writeAll(site + "/.htaccess", QStringLiteral("AddDefaultCharset %1\n").arg(charset).toLatin1());
}

} // namespace

class TestSiteRecode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { dir_.reset(); }

    void planOfAnOldSite();
    void thereAndBackEveryByte_data();
    void thereAndBackEveryByte();
    void charactersTheCodePageLacks();
    void putBackFromTheRecord();
    void putBackAfterAnEarlierSave();
    void fileChangedSincePlanned();

private:
    // Needs the folder made by init(). For a site in dir_/site this is a sibling folder, so
    // backups and records do not turn up in bytesOfSite().
    QString state() const { return dir_->filePath("state"); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSiteRecode::init()
{
    // Qt Test runs init() before each data row as well as each test, so the three code pages of
    // the round trip do not share a site or a record.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestSiteRecode::planOfAnOldSite()
{
    const SiteFixture site(dir_->path());
    site.write();
    QStringList plans;
    for (const QString &path : SiteRecode::filesOf(site.root)) {
        const SiteRecode::Plan plan = SiteRecode::plan(path, TextEncoding::Utf8);
        // The verdict is compared as its number, so reordering the enum breaks the expected list
        // below.
        plans << QStringLiteral("%1 %2: %3")
                     .arg(QDir(site.root).relativeFilePath(path))
                     .arg(int(plan.verdict))
                     .arg(plan.changes.join(QStringLiteral("; ")));
    }
    // The order of the list counts too. One site mixes three code pages: the .htaccess changes
    // only in its declaration, the CP866 page only in its bytes, and the two style sheets have
    // nothing to change.
    QCOMPARE(plans, (QStringList{
                        ".htaccess 0: AddDefaultCharset windows-1251 → utf-8",
                        "css/print.css 1: ",
                        "css/site.css 1: ",
                        "index.html 0: Windows-1251 → UTF-8; объявление кодировки windows-1251 → utf-8",
                        "news.html 0: KOI8-R → UTF-8; объявление кодировки koi8-r → utf-8",
                        QStringLiteral("sub/страница.htm 0: CP866 → UTF-8"),
                    }));
}

void TestSiteRecode::thereAndBackEveryByte_data()
{
    // The same encoding in three forms: the codec name that makes the bytes, the charset as the
    // files spell it, and the value given to the planner. The charset is in lower case because the
    // way back must write exactly that spelling for the bytes to match.
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("windows-1251") << QByteArray("windows-1251") << "windows-1251" << TextEncoding::Windows1251;
    QTest::newRow("koi8-r") << QByteArray("KOI8-R") << "koi8-r" << TextEncoding::Koi8R;
    QTest::newRow("cp866") << QByteArray("IBM866") << "ibm866" << TextEncoding::Cp866;
}

// A site converted into UTF-8 and back into its own code page is the site it was.
void TestSiteRecode::thereAndBackEveryByte()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, charset);
    QFETCH(TextEncoding, encoding);
    const QString site = dir_->filePath("site");
    writeSiteIn(site, codePage.constData(), charset);
    const QMap<QString, QByteArray> before = bytesOfSite(site);
    recode(site, TextEncoding::Utf8, state());
    const QMap<QString, QByteArray> converted = bytesOfSite(site);
    // Without these checks a recode() that changed nothing would pass the final comparison with
    // the bytes from before.
    QVERIFY(converted.value("index.html").contains(QStringLiteral("Съешь").toUtf8()));
    QVERIFY(converted.value("index.html").contains("<meta charset=\"utf-8\">"));
    QVERIFY(converted.value("index.html").contains("content=\"text/html; charset=utf-8\""));
    QVERIFY(converted.value("css/site.css").startsWith("@charset \"utf-8\";"));
    QCOMPARE(converted.value(".htaccess"), QByteArray("AddDefaultCharset utf-8\n"));
    for (const char *name : {"/index.html", "/css/site.css", "/menu.js"})
        QCOMPARE(FileText::read(site + name).format.encoding, TextEncoding::Utf8);
    recode(site, encoding, state());
    QCOMPARE(bytesOfSite(site), before);
}

void TestSiteRecode::charactersTheCodePageLacks()
{
    const QString site = dir_->filePath("site");
    const QString checked = QStringLiteral("Готово ✓, всё ещё работает, честное слово");
    writeAll(site + "/index.html", QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>%1</body></html>\n")
                                       .arg(checked)
                                       .toUtf8());
    writeAll(site + "/site.css", QStringLiteral("p::after { content: \"✓\" }\n").toUtf8());
    // Holds the sign both in text and in a script. The text alone could be converted with a
    // reference, but the one in the script stops the whole file.
    writeAll(site + "/inline.html",
             QStringLiteral("<p>%1</p><script>alert('✓')</script>\n").arg(checked).toUtf8());
    writeAll(site + "/menu.js", QStringLiteral("alert('✓');\n").toUtf8());
    const SiteRecode::Plan page = SiteRecode::plan(site + "/index.html", TextEncoding::Windows1251);
    QCOMPARE(page.verdict, Verdict::Convert);
    QVERIFY(page.changes.contains(QStringLiteral("знаков, которых нет в Windows-1251, станут ссылками &#…;: 1")));
    for (const char *name : {"/site.css", "/menu.js"}) {
        // Style sheets and scripts do not read HTML character references, so there is no way to
        // write the sign there in windows-1251 and the file has to be left alone.
        const SiteRecode::Plan stopped = SiteRecode::plan(site + name, TextEncoding::Windows1251);
        QCOMPARE(stopped.verdict, Verdict::Stopped);
        QCOMPARE(stopped.reason, QStringLiteral("в Windows-1251 нет знака «✓» (U+2713)"));
    }
    // In a page's own script a reference would stay six characters.
    const SiteRecode::Plan scripted = SiteRecode::plan(site + "/inline.html", TextEncoding::Windows1251);
    QCOMPARE(scripted.verdict, Verdict::Stopped);
    QCOMPARE(scripted.reason, QStringLiteral("в Windows-1251 нет знака «✓» (U+2713), а в скрипте или стиле страницы "
                                            "ссылка &#…; не станет знаком"));
    const QByteArray css = readAll(site + "/site.css");
    recode(site, TextEncoding::Windows1251, state());
    // U+2713 is 10003 in decimal, hence the reference &#10003;. The declaration changes along with
    // the bytes.
    QCOMPARE(readAll(site + "/index.html"),
             windows1251(QStringLiteral("<html><head><meta charset=\"windows-1251\"></head><body>Готово &#10003;, всё ещё "
                                        "работает, честное слово</body></html>\n")));
    QCOMPARE(readAll(site + "/site.css"), css);
}

void TestSiteRecode::putBackFromTheRecord()
{
    const SiteFixture site(dir_->path());
    site.write();
    const QMap<QString, QByteArray> before = bytesOfSite(site.root);
    const RecodeRecord record = recode(site.root, TextEncoding::Utf8, state());
    // The four files with verdict 0 in planOfAnOldSite(); the two style sheets get no entry.
    QCOMPARE(record.entries.size(), std::size_t(4));
    QVERIFY(!record.store(state() + "/records"));
    const std::optional<RecodeRecord> kept = RecodeRecord::load(state() + "/records", site.root);
    QVERIFY(kept);
    QCOMPARE(kept->entries.size(), record.entries.size());
    // One file changed since: it stays as it is now.
    writeAll(site.path("news.html"), "<p>changed since</p>\n");
    // A refusal must not keep the other entries from being restored, so failures are gathered and
    // the loop goes on.
    QStringList refused;
    for (const RecodeRecord::Entry &entry : kept->entries) {
        if (const std::optional<QString> failure = SiteRecode::restore(entry, state() + "/backups"))
            refused << QDir(site.root).relativeFilePath(entry.path) + QStringLiteral(": ") + *failure;
    }
    QCOMPARE(refused, QStringList{"news.html: файл изменился после перекодирования"});
    QMap<QString, QByteArray> expected = before;
    expected.insert("news.html", "<p>changed since</p>\n");
    QCOMPARE(bytesOfSite(site.root), expected);
}

// A file saved earlier in the run has its backup from before then; the
// record keeps the bytes from just before the conversion itself.
void TestSiteRecode::putBackAfterAnEarlierSave()
{
    const QString site = dir_->filePath("site");
    writeSiteIn(site, "windows-1251", "windows-1251");
    const QString page = site + "/index.html";
    const QByteArray saved = readAll(page) + "<!-- saved -->\r\n";
    // Uses the same backup folder as recode() below, so the page already has a backup there,
    // without the added line, when the conversion starts.
    QVERIFY(!RunBackups::save(page, saved, true, state() + "/backups"));
    const RecodeRecord record = recode(site, TextEncoding::Utf8, state());
    const auto entry = std::find_if(record.entries.begin(), record.entries.end(),
                                    [&page](const RecodeRecord::Entry &e) { return e.path == page; });
    QVERIFY(entry != record.entries.end());
    // Restoring from the backup folder would bring back the page without its "saved" line.
    QVERIFY(entry->restoreFrom.startsWith(state() + "/records/"));
    QVERIFY(!SiteRecode::restore(*entry, state() + "/backups"));
    QCOMPARE(readAll(page), saved);
}

void TestSiteRecode::fileChangedSincePlanned()
{
    const QString site = dir_->filePath("site");
    writeSiteIn(site, "windows-1251", "windows-1251");
    const SiteRecode::Plan plan = SiteRecode::plan(site + "/index.html", TextEncoding::Utf8);
    writeAll(site + "/index.html", windows1251(QStringLiteral("<p>другой, и длиннее прежнего заметно</p>")));
    // Calls write() directly with the old plan, because recode() would plan the file afresh and
    // never meet the change.
    const SiteRecode::Written written = SiteRecode::write(plan, site, state() + "/backups", state() + "/records");
    QCOMPARE(written.failure, QStringLiteral("файл изменился после просмотра изменений"));
    QVERIFY(!written.entry);
    QCOMPARE(readAll(site + "/index.html"), windows1251(QStringLiteral("<p>другой, и длиннее прежнего заметно</p>")));
}

TESSARIN_TEST_MAIN(TestSiteRecode)
#include "tst_siterecode.moc"
