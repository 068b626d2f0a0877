/*
 * Runs FolderSearch over small folder trees built on disk and checks what its signals report. Most
 * tests go through searchFolder(), which connects to the signals, starts the search, spins the
 * event loop until finished arrives and returns everything gathered. The tests then compare
 * matches, summary and last progress with the files they wrote. Stopping a search and starting one
 * over another are checked as well, and both depend on the test not returning to the event loop
 * between the two calls.
 */
#include "core/search/foldersearch.h"
#include "testfiles.h"
#include "testmain.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A search run to its end, with everything it reported.
struct Searched {
    QList<FileMatch> matches;
    FolderSearchSummary summary;
    // Stays at -1 if no progress signal arrives, which a count of 0 could not tell apart from a
    // real report.
    int lastSearched = -1;
    int lastTotal = -1;
};

// Waits up to 20 seconds for the search to finish. On a timeout the failure is recorded, but the
// function still returns what has arrived so far.
Searched searchFolder(FolderSearch &search, const QString &folder, const SearchOptions &options)
{
    Searched result;
    bool finished = false;
    // Connected before start(), so that nothing reported early is lost. Matches come in batches
    // and are appended in the order of arrival.
    QObject::connect(&search, &FolderSearch::found, [&](const QList<FileMatch> &m) { result.matches += m; });
    QObject::connect(&search, &FolderSearch::progress, [&](int searched, int total) {
        result.lastSearched = searched;
        result.lastTotal = total;
    });
    QObject::connect(&search, &FolderSearch::finished, [&](const FolderSearchSummary &s) {
        result.summary = s;
        finished = true;
    });
    search.start(folder, SearchPattern(options));
    // The macro leaves its function with a bare return on failure, which does not compile in a
    // function returning a value; the lambda gives it a void one.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(finished, 20000); }();
    // The lambdas refer to local variables and must not be called after the return. This also cuts
    // connections the caller made to the same object, such as a signal spy.
    search.disconnect();
    return result;
}

} // namespace

class TestFolderSearch : public QObject
{
    Q_OBJECT
private slots:
    void codePagesAndLines();
    void longLineShownAroundTheMatch();
    void fileTooLargeIsSkipped();
    void stop();
    void newerSearchReplacesRunning();
};

// Windows-1251 and UTF-8 files side by side, in subfolders, by extension.
void TestFolderSearch::codePagesAndLines()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeAll(root + "/a.html", windows1251("Привет, мир\r\nвторая строка: МИР\r\n"));
    writeAll(root + "/sub/b.htm", QString("<p>мир</p>\nещё мир тут\n").toUtf8());
    writeAll(root + "/sub/deeper/C.HTML", QString("\xEF\xBB\xBFмир").toUtf8());
    writeAll(root + "/sub/lone-cr.html", windows1251("a\rb\r\nмир"));
    writeAll(root + "/notes.txt", QString("мир").toUtf8());
    writeAll(root + "/empty.html", QByteArray());
    writeAll(root + "/x.html", windows1251("ничего"));
    writeAll(root + "/koi8.html", encoded("KOI8-R", "<p>Здравствуй, мир! Это страница клуба любителей фантастики.</p>"));
    writeAll(root + "/sub/utf16.html", "\xFF\xFE" + encoded("UTF-16LE", "<p>мир</p>"));

    FolderSearch search;
    const Searched got = searchFolder(search, root, {"мир", false, true, false});
    struct Expected {
        QString file;
        int line;
        int column;
        QString excerpt;
    };
    // Lines count from 1 and columns from 0: in "Привет, мир" eight characters precede the match.
    // The comparison goes by position, so the order matters too: files of the root come before
    // those of its subfolder.
    const std::vector<Expected> expected{
        {"a.html", 1, 8, "Привет, мир"},
        {"a.html", 2, 15, "вторая строка: МИР"},
        {"koi8.html", 1, 15, "<p>Здравствуй, мир! Это страница клуба любителей фантастики.</p>"},
        {"sub/b.htm", 1, 3, "<p>мир</p>"},
        {"sub/b.htm", 2, 4, "ещё мир тут"},
        {"sub/deeper/C.HTML", 1, 0, "мир"},
        {"sub/lone-cr.html", 3, 0, "мир"},
        {"sub/utf16.html", 1, 3, "<p>мир</p>"},
    };
    QCOMPARE(got.matches.size(), qsizetype(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const FileMatch &m = got.matches.at(qsizetype(k));
        QCOMPARE(QDir(root).relativeFilePath(m.path), expected[k].file);
        QCOMPARE(m.line, expected[k].line);
        QCOMPARE(int(m.column), expected[k].column);
        QCOMPARE(int(m.length), 3);
        QCOMPARE(m.excerpt, expected[k].excerpt);
    }
    // Nine files are written and notes.txt is left out by its extension. The empty file and x.html
    // count as searched but have no match, which leaves six.
    QCOMPARE(got.summary.filesSearched, 8);
    QCOMPARE(got.summary.filesWithMatches, 6);
    QCOMPARE(int(got.summary.matches), 8);
    QVERIFY(got.summary.failures.isEmpty());
    QVERIFY(!got.summary.stopped);
    QCOMPARE(got.lastSearched, 8);
    QCOMPARE(got.lastTotal, 8);
}

// A file larger than the program holds (here a sparse one) is neither read
// nor allowed to end the search; it is listed with its size.
void TestFolderSearch::fileTooLargeIsSkipped()
{
    QTemporaryDir dir;
    writeAll(dir.path() + "/a.html", "<p>text</p>");
    QFile huge(dir.path() + "/sparse.html");
    // The cast comes before the shift because 64 << 30 does not fit into an int.
    if (!huge.open(QIODevice::WriteOnly) || !huge.resize(qint64(64) << 30))
        QSKIP("This file system takes no sparse file of 64 GiB.");
    huge.close();
    FolderSearch search;
    const Searched got = searchFolder(search, dir.path(), {"text", false, false, false});
    QCOMPARE(got.matches.size(), 1);
    QCOMPARE(got.summary.filesSearched, 1);
    QCOMPARE(got.summary.skipped.size(), 1);
    const QString skipped = got.summary.skipped.first();
    QVERIFY2(skipped.startsWith(QString("Файл «%1» пропущен: файл слишком велик (64,00 ГиБ)")
                                    .arg(QDir::toNativeSeparators(huge.fileName()))),
             qPrintable(skipped));
    // A skipped file counts towards progress but not in filesSearched, so progress still reaches
    // its total.
    QCOMPARE(got.lastSearched, 2);
    QCOMPARE(got.lastTotal, 2);
}

void TestFolderSearch::longLineShownAroundTheMatch()
{
    QTemporaryDir dir;
    writeAll(dir.path() + "/long.html", (QString(1000, 'a') + "мир" + QString(1000, 'b')).toUtf8());
    FolderSearch search;
    const Searched got = searchFolder(search, dir.path(), {"мир", false, false, false});
    QCOMPARE(got.matches.size(), 1);
    const FileMatch &m = got.matches.first();
    // The column refers to the whole line of 2003 characters, not to the excerpt.
    QCOMPARE(int(m.column), 1000);
    // At most 300 characters of the line plus an ellipsis at either end.
    QVERIFY(m.excerpt.size() <= 302);
    QVERIFY(m.excerpt.startsWith(u'…') && m.excerpt.endsWith(u'…'));
    QVERIFY(m.excerpt.contains("aмирb"));
}

void TestFolderSearch::stop()
{
    QTemporaryDir dir;
    // Spreads the files over 20 subfolders, 100 in each, enough that the search should not be
    // through before stop() is called.
    for (int k = 0; k < 2000; ++k)
        writeAll(QString("%1/%2/page%3.html").arg(dir.path()).arg(k % 20).arg(k), "<p>text</p>");
    FolderSearch search;
    FolderSearchSummary summary;
    bool finished = false;
    connect(&search, &FolderSearch::finished, [&](const FolderSearchSummary &s) {
        summary = s;
        finished = true;
    });
    search.start(dir.path(), SearchPattern({"text", false, false, false}));
    QVERIFY(search.isRunning());
    search.stop();
    // A stopped search still emits finished, with the summary marked as stopped.
    QTRY_VERIFY(finished);
    QVERIFY(summary.stopped);
    QVERIFY(summary.filesSearched < 2000);
    QVERIFY(!search.isRunning());
}

// What a search superseded by a newer one still finds is never reported.
void TestFolderSearch::newerSearchReplacesRunning()
{
    QTemporaryDir dir;
    for (int k = 0; k < 200; ++k)
        writeAll(QString("%1/page%2.html").arg(dir.path()).arg(k), "old new");
    FolderSearch search;
    QSignalSpy finished(&search, &FolderSearch::finished);
    // Left running on purpose: searchFolder() starts the second search on the same object before
    // any event is processed.
    search.start(dir.path(), SearchPattern({"old", false, false, false}));
    const Searched got = searchFolder(search, dir.path(), {"new", false, false, false});
    QCOMPARE(got.matches.size(), 200);
    for (const FileMatch &m : got.matches)
        QCOMPARE(int(m.column), 4);
    // The superseded search emits no finished of its own; the one counted belongs to the second.
    QCOMPARE(finished.size(), 1);
}

TESSARIN_TEST_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
