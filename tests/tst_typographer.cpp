/*
 * Checks the typographic correction of an HTML page: quotes, dashes, ellipses and no-break spaces.
 * Rows of source, expected result and number of corrections go through corrects(), which triggers
 * the menu entry in a real form and then reads the editor's text and the status bar.
 * selectionOnly() does the same with a part of the page selected. Markup that is not running text
 * has rows that expect no change and a count of 0.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "pagewindow.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QStatusBar>
#include <QStringEncoder>

namespace {

struct Fixture : PageWindow {
    using PageWindow::PageWindow;
    void typograph() { form.findChild<QAction *>("mnuTypographer")->trigger(); }
    QString status() const { return form.statusBar()->currentMessage(); }
};

// True when windows-1251 has a code for each character of the text. hasError() speaks of what was
// already encoded, so encode() has to run first although its bytes are thrown away; isValid() is
// false when Qt has no such codec, and that fails the check too.
bool fitsWindows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    (void)encoder.encode(text);
    return encoder.isValid() && !encoder.hasError();
}

} // namespace

class TestTypographer : public QObject
{
    Q_OBJECT
private slots:
    void corrects_data();
    void corrects();
    void selectionOnly();
};

void TestTypographer::corrects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("corrected"); // empty: as it was
    QTest::addColumn<int>("count");
    // Three corrections: the opening quote, the closing quote and the space after the one-letter
    // word.
    QTest::newRow("quotes") << "<p>Книга \"Война и мир\" прочитана</p>"
                            << "<p>Книга «Война и&nbsp;мир» прочитана</p>" << 3;
    // The inner pair gets its own kind of quotes. Four quotes and the space after the first word
    // make 5.
    QTest::newRow("quotes inside quotes") << "<p>Он пишет: \"Фильм \"Брат\" хорош\"</p>"
                                          << "<p>Он&nbsp;пишет: «Фильм „Брат“ хорош»</p>" << 5;
    QTest::newRow("inside guillemets written before") << "<p>«Слово \"внутри\"»</p>" << "<p>«Слово „внутри“»</p>" << 2;
    QTest::newRow("quotes round a tag") << "<p>\"<b>Жирный</b>\" текст</p>" << "<p>«<b>Жирный</b>» текст</p>" << 2;
    QTest::newRow("quotes in a Latin text") << "<p>I am \"here\"</p>" << "<p>I am «here»</p>" << 2;
    QTest::newRow("a quote without a partner stays") << "<p>Экран 17\" и всё</p>" << "<p>Экран 17\" и&nbsp;всё</p>" << 1;
    // The space before the dash and the dash itself count as one correction.
    QTest::newRow("dash") << "<p>Москва - столица</p>" << "<p>Москва&nbsp;— столица</p>" << 1;
    QTest::newRow("dash after a no-break space") << "<p>Москва&nbsp;- столица</p>" << "<p>Москва&nbsp;— столица</p>" << 1;
    // A hyphen with no spaces round it is no dash, and what follows it is no short word: the space
    // after it stays plain.
    QTest::newRow("hyphen in a word") << "<p>кто-то из-за угла</p>" << "" << 0;
    QTest::newRow("short words") << "<p>Дом в лесу и у реки</p>" << "<p>Дом в&nbsp;лесу и&nbsp;у&nbsp;реки</p>" << 3;
    // With a closing tag between the short word and its space, the space stays plain. In the next
    // row the tag stands before the word, and the space is replaced.
    QTest::newRow("short word at a tag") << "<p><b>На</b> горе, <i>от</i> реки</p>"
                                         << "<p><b>На</b> горе, <i>от</i> реки</p>" << 0;
    QTest::newRow("short word after a tag") << "<p><br>на горе</p>" << "<p><br>на&nbsp;горе</p>" << 1;
    QTest::newRow("short word before a line break") << "<p>в\r\nлесу</p>" << "" << 0;
    QTest::newRow("number sign") << "<p>Дом № 5</p>" << "<p>Дом №&nbsp;5</p>" << 1;
    // Exactly three dots become one character; the run of four is left as it is.
    QTest::newRow("ellipsis") << "<p>Итак... конец....</p>" << "<p>Итак… конец....</p>" << 1;
    // From here on quotes, hyphens and dots stand where they belong to the markup or to code, so
    // the text must come back unchanged.
    QTest::newRow("attribute values") << "<p title=\"Он сказал - да...\" class='в \"лесу\"'>x</p>" << "" << 0;
    QTest::newRow("comment") << "<!-- \"в лесу\" - да... -->" << "" << 0;
    QTest::newRow("script") << "<script>var s = \"в лесу\" - 1; /* ... */</script>" << "" << 0;
    QTest::newRow("style") << "<style>p { font-family: \"Times New Roman\"; }</style>" << "" << 0;
    QTest::newRow("references") << "<p>&quot;в&quot; &amp; &nbsp;</p>" << "" << 0;
    QTest::newRow("doctype") << "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">" << "" << 0;
}

void TestTypographer::corrects()
{
    QFETCH(QString, text);
    QFETCH(QString, corrected);
    QFETCH(int, count);
    if (corrected.isEmpty())
        corrected = text;
    Fixture f(text);
    f.typograph();
    QCOMPARE(f.box->text(), corrected);
    QCOMPARE(f.status(), QStringLiteral("Исправлено: %1").arg(count));
    QVERIFY(fitsWindows1251(f.box->text()));
    // A corrected text has nothing more to correct.
    f.typograph();
    QCOMPARE(f.box->text(), corrected);
    QCOMPARE(f.status(), QStringLiteral("Исправлено: 0"));
    // One undo step.
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    // The second run must leave no undo step of its own either, or this single Ctrl+Z would not
    // bring the source back.
    QCOMPARE(f.box->text(), text);
}

// With a selection, the selected text alone is corrected, and stays selected.
void TestTypographer::selectionOnly()
{
    const QString first = QStringLiteral("<p>\"Первый\" - в лесу</p>\r\n");
    const QString second = QStringLiteral("<p>\"Второй\" - в поле</p>");
    Fixture f(first + second);
    // The selection starts after the first paragraph and its line break, and is as long as the
    // second paragraph.
    QVERIFY(placeCaret(f.box, qint32(first.size()), qint32(second.size())));
    f.typograph();
    const QString secondCorrected = QStringLiteral("<p>«Второй»&nbsp;— в&nbsp;поле</p>");
    QCOMPARE(f.box->text(), first + secondCorrected);
    // Two quotes, the dash and the space after the short word. The first paragraph would give four
    // more, so a correction that went beyond the selection would show in the count as well as in
    // the text.
    QCOMPARE(f.status(), QStringLiteral("Исправлено: 4"));
    QCOMPARE(f.box->selectedText(), secondCorrected);
}

TESSARIN_TEST_MAIN(TestTypographer)
#include "tst_typographer.moc"
