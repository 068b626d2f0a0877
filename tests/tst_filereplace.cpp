/*
 * Checks that counting matches in a file and then replacing them leaves the rest of the file byte
 * for byte as it was. A test writes page.html into a temporary directory, passes it to
 * FileReplace::count() and hands the Count it gets to FileReplace::replace(), which is not given
 * the path again. Results are compared as raw bytes, so code page, byte order mark and line breaks
 * all take part. Two further tests expect a failure text: for a file changed between the two
 * calls, and for a path that cannot be read.
 */
#include "core/document/filetext.h"
#include "core/search/filereplace.h"
#include "testfiles.h"
#include "testmain.h"

#include <QTemporaryDir>

namespace {

// The fourth option turns the text into a regular expression, as lineBreakInTheReplacement()
// needs; here it is off, so the text is sought literally.
SearchPattern plain(const QString &text)
{
    return SearchPattern({text, false, false, false});
}

} // namespace

class TestFileReplace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { dir_.reset(); }

    void eachFileInItsOwnFormat_data();
    void eachFileInItsOwnFormat();
    void lineBreakInTheReplacement_data();
    void lineBreakInTheReplacement();
    void fileChangedSinceCounted();
    void unreadableFileCounted();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    QString fallback() const { return path("fallback"); }
    // Held by pointer so that init() can make a new directory for each data row; destroying the
    // old one deletes its files, and no page.html~ of an earlier row can satisfy a later one.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFileReplace::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // A failure here keeps Qt Test from running the test function, so the tests use dir_ without
    // checking it.
    QVERIFY(dir_->isValid());
}

void TestFileReplace::eachFileInItsOwnFormat_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qsizetype>("count");

    // Enough Russian for its letters to tell the code page.
    const QString text = QStringLiteral("<p>Привет, мир! Съешь же ещё этих мягких французских булок.</p>\r\n<p>мир</p>");
    const QString replaced = QStringLiteral("<p>Привет, свет! Съешь же ещё этих мягких французских булок.</p>\r\n<p>свет</p>");
    for (const char *codePage : {"windows-1251", "KOI8-R", "IBM866"}) {
        QTest::addRow("%s, no line break at the end", codePage)
            << encoded(codePage, text) << QStringLiteral("мир") << QStringLiteral("свет") << encoded(codePage, replaced)
            << qsizetype(2);
    }
    QTest::newRow("utf-8 with its byte order mark")
        << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << QStringLiteral("мир") << QStringLiteral("свет")
        << QByteArray("\xEF\xBB\xBF") + replaced.toUtf8() << qsizetype(2);
    QTest::newRow("mixed line breaks kept")
        << windows1251(QStringLiteral("мир\nмир\r\nмир\rконец\n")) << QStringLiteral("мир") << QStringLiteral("свет")
        << windows1251(QStringLiteral("свет\nсвет\r\nсвет\rконец\n")) << qsizetype(3);
    // The check mark is U+2713, decimal 10003, hence &#10003; while the space and the 5 exist in
    // the code page and stay plain.
    QTest::newRow("a character the code page lacks as a reference")
        << windows1251(QStringLiteral("<p>цена</p>")) << QStringLiteral("цена") << QStringLiteral("✓ 5")
        << QByteArray("<p>&#10003; 5</p>") << qsizetype(1);
    // Byte 0x98 has no character assigned in windows-1251, yet it has to come back unchanged; only
    // "ok" turns into E4 E0, the bytes of "да".
    QTest::newRow("every byte of windows-1251 kept beside the match")
        << QByteArray("\x98\x80\xFF ok \x81\r\n") << QStringLiteral("ok") << QStringLiteral("да")
        << QByteArray("\x98\x80\xFF \xE4\xE0 \x81\r\n") << qsizetype(1);
}

void TestFileReplace::eachFileInItsOwnFormat()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, sought);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, after);
    QFETCH(qsizetype, count);
    writeAll(path("page.html"), before);
    const FileReplace::Count counted = FileReplace::count(path("page.html"), plain(sought));
    QVERIFY2(counted.failure.isEmpty(), qPrintable(counted.failure));
    QCOMPARE(counted.count, count);
    const FileReplace::Outcome outcome = FileReplace::replace(counted, plain(sought), replacement, fallback());
    QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
    QCOMPARE(outcome.count, count);
    QCOMPARE(readAll(path("page.html")), after);
    // The file as it was, kept beside it.
    QCOMPARE(readAll(path("page.html~")), before);
}

void TestFileReplace::lineBreakInTheReplacement_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Each of the two tags gains a CRLF, and the CRLF the file already had follows the second one,
    // so the result ends in two.
    QTest::newRow("crlf file") << QByteArray("<br><br>\r\n") << QByteArray("<br>\r\n<br>\r\n\r\n");
    QTest::newRow("lf file") << QByteArray("<br><br>\n") << QByteArray("<br>\n<br>\n\n");
}

// "\n" of an expression's replacement is a line break of the file's own kind.
void TestFileReplace::lineBreakInTheReplacement()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeAll(path("page.html"), before);
    const SearchPattern pattern({QStringLiteral("(<br>)"), false, false, true});
    const FileReplace::Count counted = FileReplace::count(path("page.html"), pattern);
    // The doubled backslashes leave \1 and \n for the replacement to expand: the captured tag,
    // then the line break.
    FileReplace::replace(counted, pattern, QStringLiteral("\\1\\n"), fallback());
    QCOMPARE(readAll(path("page.html")), after);
}

void TestFileReplace::fileChangedSinceCounted()
{
    writeAll(path("page.html"), "<p>one</p>");
    const FileReplace::Count counted = FileReplace::count(path("page.html"), plain("one"));
    // The new text still contains "one", so a replacement that went ahead would show in the bytes.
    // Its length differs too, 26 bytes against 10, even if both writes get the same time stamp.
    writeAll(path("page.html"), "<p>one two, longer now</p>");
    const FileReplace::Outcome outcome = FileReplace::replace(counted, plain("one"), "1", fallback());
    QCOMPARE(outcome.count, qsizetype(0));
    QCOMPARE(outcome.failure, QStringLiteral("файл изменился после подсчёта совпадений"));
    QCOMPARE(readAll(path("page.html")), QByteArray("<p>one two, longer now</p>"));
    // The refusal has to come before the copy is made, or a stray page.html~ would remain.
    QVERIFY(!QFile::exists(path("page.html~")));
}

void TestFileReplace::unreadableFileCounted()
{
    // A directory cannot be read as a file whatever rights the test runs with, which taking away
    // permissions would not ensure.
    QVERIFY(QDir().mkdir(path("folder.html")));
    const FileReplace::Count counted = FileReplace::count(path("folder.html"), plain("one"));
    QVERIFY(!counted.failure.isEmpty());
    QCOMPARE(counted.count, qsizetype(0));
}

TESSARIN_TEST_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
