/*
 * Checks what TidyRunner finds in a page, what it gives back as a cleaned page, and how
 * LineChanges counts the difference between two texts. The table of findings compares the first
 * finding of a page in detail, with its key, severity, place and Russian message, and the others
 * only by their number. Cleaning gives a text or a failure, and the tests that expect a text look
 * at the failure first so that its reason is printed.
 */
#include "core/checking/linechanges.h"
#include "core/checking/tidymessages.h"
#include "core/checking/tidyrunner.h"
#include "testmain.h"

#include <QRegularExpression>

namespace {

// A page whose body starts on line 5.
QString page(const QString &body, const QString &lineBreak = QStringLiteral("\n"))
{
    // join puts breaks only between items, so the empty last item ends the page with one. Breaks
    // inside the body stay as given, whatever lineBreak is.
    return QStringList{"<!DOCTYPE html>", "<html>", "<head><title>t</title></head>", "<body>", body, "</body>",
                       "</html>", ""}
        .join(lineBreak);
}

} // namespace

// Lets the severity be a table column, as QTest keeps the values by metatype. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(MarkupFinding::Severity)

class TestTidyRunner : public QObject
{
    Q_OBJECT
private slots:
    void findings_data();
    void findings();
    void cleanPage();
    void cleanPageOfWindows1251();
    void cleanRefusesBrokenMarkup();
    void messagesOfCommonFindingsAreRussian();
    void lineChanges_data();
    void lineChanges();
};

// Lines and columns count from 1, columns in QString units. In the row with tabs the picture is
// the 6th character, though tab stops of 8 would put it at 17; after two characters beyond the
// basic plane it is at 3 + 4 + 1 = 8. An empty message leaves the wording unchecked.
void TestTidyRunner::findings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<MarkupFinding::Severity>("severity");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("at"); // what the finding points at
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    const auto warning = MarkupFinding::Severity::Warning;
    const auto error = MarkupFinding::Severity::Error;
    QTest::newRow("unclosed inline tag") << page("<p><b>жирный</p>") << "MISSING_ENDTAG_BEFORE" << warning << 5
                                         << 4 << "<b>" << "нет </b> перед </p>" << 1;
    QTest::newRow("unclosed block at the end")
        << page("<div>\n<p>текст") << "MISSING_ENDTAG_FOR" << warning << 5 << 1 << "<div>" << "нет </div>" << 1;
    QTest::newRow("stray end tag") << page("<p>текст</i></p>") << "DISCARDING_UNEXPECTED" << warning << 5 << 9
                                   << "</i>" << "лишний </i> отброшен" << 1;
    QTest::newRow("picture without alt") << page("<p>рисунок <img src=\"a.gif\"></p>") << "MISSING_ATTRIBUTE"
                                         << warning << 5 << 12 << "<img" << "<img>: нет атрибута «alt»" << 1;
    QTest::newRow("unknown attribute") << page("<p colour=\"red\">слово</p>") << "PROPRIETARY_ATTRIBUTE" << warning
                                       << 5 << 1 << "<p colour" << "<p>: неизвестный атрибут «colour»" << 1;
    QTest::newRow("unknown element is an error") << page("<p>a <blinky>b</blinky></p>") << "UNKNOWN_ELEMENT"
                                                 << error << 5 << 6 << "<blinky>"
                                                 << "неизвестный элемент <blinky>" << 3;
    // Tidy counts a tab up to its next stop of 8; the column counts characters.
    QTest::newRow("tabs before the place") << page("<div>\n\t<p>\t<img src=\"a.gif\"></p>\n</div>")
                                           << "MISSING_ATTRIBUTE" << warning << 6 << 6 << "<img" << "" << 1;
    // Tidy counts a character beyond the basic plane once, the text twice.
    QTest::newRow("characters beyond the basic plane") << page("<p>😀😀<img src=\"a.gif\"></p>")
                                                       << "MISSING_ATTRIBUTE" << warning << 5 << 8 << "<img" << "" << 1;
    QTest::newRow("crlf lines") << page("\r\n<p>x</i></p>", "\r\n") << "DISCARDING_UNEXPECTED" << warning << 6
                                << 5 << "</i>" << "" << 1;
    QTest::newRow("lone cr lines") << page("\r<p>x</i></p>") << "DISCARDING_UNEXPECTED" << warning << 6 << 5
                                   << "</i>" << "" << 1;
}

void TestTidyRunner::findings()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, at);
    QFETCH(QString, message);
    const std::vector<MarkupFinding> findings = TidyRunner::check(text);
    // The count goes first: a mismatch leaves the test here, and as no row expects 0, front() has
    // an element.
    QTEST(int(findings.size()), "count");
    const MarkupFinding &finding = findings.front();
    QCOMPARE(finding.key, key);
    QTEST(finding.severity, "severity");
    QTEST(finding.line, "line");
    QTEST(finding.column, "column");
    // position indexes the text itself, apart from line and column, so it is checked by reading
    // the text from there.
    QCOMPARE(text.mid(finding.position, at.size()), at);
    if (!message.isEmpty())
        QCOMPARE(finding.message, message);
}

void TestTidyRunner::cleanPage()
{
    const TidyRunner::Cleaned cleaned = TidyRunner::clean(
        "<html><head><title>Т</title></head><body><p>Привет, <b>мир &amp; &nbsp;</p></body></html>",
        TextEncoding::Utf8);
    QVERIFY2(cleaned.failure.isEmpty(), qPrintable(cleaned.failure));
    // The input leaves the bold tag open and has no doctype; the result closes the one and starts
    // with the other. References stay references: &nbsp; does not turn into a bare character.
    QVERIFY(cleaned.text.contains("<p>Привет, <b>мир &amp; &nbsp;</b></p>\n"));
    QVERIFY(cleaned.text.startsWith("<!DOCTYPE html>\n"));
    QVERIFY(!cleaned.text.contains("generator"));
    QVERIFY(!cleaned.text.contains('\r'));
}

// The page passes through its own code page: its declaration stays, a
// character the code page lacks comes back as a reference.
void TestTidyRunner::cleanPageOfWindows1251()
{
    const QString meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";
    const TidyRunner::Cleaned cleaned = TidyRunner::clean(
        "<html>\r\n<head>\r\n" + meta + "\r\n<title>Т</title></head>\r\n<body><p>Ёлка € ₽</p></body></html>",
        TextEncoding::Windows1251);
    QVERIFY2(cleaned.failure.isEmpty(), qPrintable(cleaned.failure));
    QVERIFY(cleaned.text.contains(meta + "\n"));
    // windows-1251 has the euro sign but not U+20BD, the rouble sign, which is 8381 in decimal; so
    // one stays and the other becomes a reference.
    QVERIFY(cleaned.text.contains("<p>Ёлка € &#8381;</p>"));
}

void TestTidyRunner::cleanRefusesBrokenMarkup()
{
    const TidyRunner::Cleaned cleaned = TidyRunner::clean(page("<p>a <blinky>b</blinky></p>"), TextEncoding::Utf8);
    // findings_data lists this same page with an error, not a warning. Cleaning it gives no text
    // at all, only a failure holding the words below.
    QVERIFY(cleaned.text.isEmpty());
    QVERIFY(cleaned.failure.contains("Проверить разметку"));
}

// A page full of the usual faults: every finding is told in Russian.
void TestTidyRunner::messagesOfCommonFindingsAreRussian()
{
    const QString text = "<html><head><title>t</title><style>p {}</style></head><body>\n"
                         "<center><font face=\"Arial\">a</font></center><p align=center>b</i>\n"
                         "<table><tr><td>c</td></tr></table></p><a href=\"x y.html\">d\n"
                         "<img src=a.gif><p><b><i>e</b></i> &nbsp &unknown; & f</p><li>g</li>\n"
                         "<h1>h</h2><!-- a -- b --><br/></td><form><input type=text></form>\n"
                         "</body></html>\n";
    const std::vector<MarkupFinding> findings = TidyRunner::check(text);
    // Without a least number a check that found nothing would pass, as the loop would have no
    // turns.
    QVERIFY(findings.size() >= 10);
    for (const MarkupFinding &finding : findings) {
        QVERIFY2(TidyMessages::russian(finding.key, {}), qPrintable(finding.key + ": " + finding.message));
        QVERIFY2(finding.message.contains(QRegularExpression("[а-я]")), qPrintable(finding.message));
    }
}

// The numbers fit the larger of two counts, lines gone and lines new, whatever their place or line
// breaks. Splitting one line in three takes away 1 and adds 3, so 3; moved lines give 0 and 0.
void TestTidyRunner::lineChanges_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changed");
    QTest::newRow("same text") << "a\nb\nc" << "a\nb\nc" << 0;
    QTest::newRow("only the line breaks differ") << "a\r\nb\r\nc\r\n" << "a\nb\nc\n" << 0;
    QTest::newRow("one line changed") << "a\nb\nc" << "a\nB\nc" << 1;
    QTest::newRow("a line added") << "a\nc" << "a\nb\nc" << 1;
    QTest::newRow("a line split in three") << "a\n<p><b>x</b></p>\nc" << "a\n<p>\n<b>x</b>\n</p>\nc" << 3;
    QTest::newRow("lines moved") << "a\nb\nc" << "c\na\nb" << 0;
    QTest::newRow("a repeated line kept once") << "x\nx" << "x" << 1;
}

void TestTidyRunner::lineChanges()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTEST(LineChanges::count(before, after), "changed");
}

TESSARIN_TEST_MAIN(TestTidyRunner)
#include "tst_tidyrunner.moc"
