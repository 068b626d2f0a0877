/*
 * Checks the tag colouring of the main window against the text it belongs to, from switching it on
 * and off to undo, typing, window activation and very large pages. ShownForm gives each test a
 * live window, and the tests click, type and then read colours and weight back character by
 * character. ruleMismatch() compares the box with what TagHighlighter works out for the whole
 * text, so colouring done piecemeal must end up the same as colouring done at once. Several tests
 * also hold that colouring leaves no trace in the undo history or the modified state.
 */
#include "app/form1.h"
#include "app/largecolouring.h"
#include "core/colouring/taghighlighter.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QTemporaryDir>

#include <QPushButton>
#include <QSettings>

namespace {

// Colours are written with blue in the high byte and red in the low one: 0x800000 is blue 0x80,
// which the pixel test below confirms by looking for pixels that are mostly blue.
constexpr quint32 navy = 0x800000;
constexpr quint32 green = 0x15D524;
constexpr quint32 magenta = 0xFF00FF;

// A shown and active main window with its highlight switch at hand.
struct ShownForm {
    // A failed QVERIFY here leaves the constructor but not the test. The members are already set
    // by then, as they are initialised before the body runs.
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    void clickCheck1() { QTest::mouseClick(check1, Qt::LeftButton); }

    // Must stay the first member: box and check1 are looked up in it, and members are initialised
    // in the order they are declared.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    QPushButton *check1 = form.findChild<QPushButton *>("Check1");
};

// Colour 0 is black. An empty box passes, since there is no character to object to.
bool allBlackAndRegular(const RichTextBox *box)
{
    for (qint32 i = 0; i < box->textLength(); ++i) {
        if (box->colorAt(i) != 0 || box->boldAt(i))
            return false;
    }
    return true;
}

// Where the colouring of the text up to upTo differs from the rule's for the
// whole text; empty where they agree.
QString ruleMismatch(const RichTextBox *box, qint32 upTo = std::numeric_limits<qint32>::max())
{
    const QString text = box->text();
    // No result means the rule does not apply to this text. That is reported as a mismatch, so a
    // test cannot pass by comparing nothing.
    const auto runs = TagHighlighter::colourRuns(text);
    if (!runs)
        return QStringLiteral("the rule does not apply");
    // Characters outside all runs are expected black and regular, so colour left over from an
    // earlier state is noticed too.
    std::vector<std::pair<quint32, bool>> looks(std::size_t(text.size()), {0, false});
    for (const ColourRun &run : *runs) {
        for (int k = run.start; k < run.end(); ++k)
            looks[std::size_t(k)] = {run.colour, run.bold};
    }
    // The rule is still worked out from the whole text, and upTo shortens just the comparison.
    // That keeps the 5 MB test from reading the colour of millions of characters.
    for (qint32 i = 0; i < std::min(qint32(text.size()), upTo); ++i) {
        if (looks[std::size_t(i)] != std::pair(box->colorAt(i), box->boldAt(i)))
            return QStringLiteral("at %1 of \"%2\"").arg(i).arg(text.left(std::min(upTo, 200)));
    }
    return {};
}

} // namespace

class TestHighlightTags : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startupDocumentSwitchedOn();
    void switchingOnKeepsTheCaret();
    void switchingOff();
    void undoAfterAColouredInsertion();
    void colouredInsertionsInOneUndoStep();
    void colouringIsNoEdit();
    void textWithoutGtIsLeftAlone();
    void activationRecolours_data();
    void activationRecolours();
    void typingFollowsTheRule();
    void typingAtTheTopOfALargePage();
    void largeDocumentAsksFirst_data();
    void largeDocumentAsksFirst();
};

void TestHighlightTags::init()
{
    // A stored choice about end tags would change what the typing tests produce, so each test
    // starts without one.
    QSettings().remove("edit/closeTags");
}

void TestHighlightTags::startupDocumentSwitchedOn()
{
    ShownForm f;
    f.clickCheck1();
    QVERIFY(f.form.html);
    QVERIFY(f.check1->isChecked());
    const QString text = f.box->text();
    QCOMPARE(text, StartupDocument::text());
    // Splits the expected colours: everything before the first line break is green, everything
    // after it navy, and the break characters themselves stay black and regular.
    const qsizetype firstBreak = text.indexOf("\r\n");
    for (qint32 i = 0; i < text.size(); ++i) {
        const bool lineBreak = text[i] == '\r' || text[i] == '\n';
        const quint32 expected = lineBreak ? 0 : i < firstBreak ? green : navy;
        QVERIFY2(f.box->colorAt(i) == expected && f.box->boldAt(i) == !lineBreak,
                 qPrintable(QStringLiteral("at %1").arg(i)));
    }
    QCOMPARE(f.box->selStart(), StartupDocument::caret);
    QCOMPARE(f.box->selLength(), 0);
    // Neither a busy cursor nor a frozen viewport may be left behind once the colouring is done.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.box->viewport()->updatesEnabled());
}

void TestHighlightTags::switchingOnKeepsTheCaret()
{
    ShownForm f;
    // Selects 20 characters from position 10. Switching on is expected to collapse the selection
    // to its start, not to its end at 30.
    QVERIFY(placeCaret(f.box, 10, 20));
    f.clickCheck1();
    QCOMPARE(f.box->selStart(), 10);
    QCOMPARE(f.box->selLength(), 0);
    QCOMPARE(f.box->colorAt(10), green);
}

void TestHighlightTags::switchingOff()
{
    ShownForm f;
    f.clickCheck1();
    QVERIFY(placeCaret(f.box, 40, 5));
    f.clickCheck1();
    QVERIFY(!f.form.html);
    QVERIFY(allBlackAndRegular(f.box));
    // The form's own record of the position must agree with the box: both hold the start of the
    // selection 40 to 45.
    QCOMPARE(f.form.startik, 40);
    QCOMPARE(f.box->selStart(), 40);
    QCOMPARE(f.box->selLength(), 0);
    QVERIFY(f.box->hasFocus());
    // While off, nothing colours the text.
    f.form.HighlightTags(f.box);
    QVERIFY(allBlackAndRegular(f.box));
}

void TestHighlightTags::undoAfterAColouredInsertion()
{
    ShownForm f;
    f.clickCheck1();
    // As a palette button does it.
    f.form.AddText("<td></td>");
    f.form.HighlightTags(f.box);
    QCOMPARE(f.box->colorAt(StartupDocument::caret), magenta);
    QCOMPARE(f.box->selStart(), StartupDocument::caret + 9);
    // Paints at once instead of at the next turn of the event loop, so the undo is tried on a page
    // that has really been drawn.
    f.box->viewport()->repaint();

    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), StartupDocument::text());
    // One undo has to use up the whole history. A step left over would mean that the colouring had
    // been recorded as an edit.
    QVERIFY(!f.box->document()->isUndoAvailable());
    QVERIFY(!f.box->document()->isModified());
    // The colouring of the rest stays.
    QCOMPARE(f.box->colorAt(0), green);
    QCOMPARE(f.box->colorAt(StartupDocument::caret + 2), navy); // </body>
}

void TestHighlightTags::colouredInsertionsInOneUndoStep()
{
    ShownForm f;
    f.clickCheck1();
    {
        // A command that inserts in pieces and colours before its step ends.
        UndoStep step(f.box);
        // The step is still open while HighlightTags() runs, and it ends with the enclosing block.
        // Both insertions must then vanish with a single Ctrl+Z.
        f.form.AddText("<td>");
        f.form.AddText("\r\n</td>");
        f.form.HighlightTags(f.box);
    }
    const qint32 caret = StartupDocument::caret;
    // The 11 inserted characters are "<td>" at 0 to 3, the line break at 4 and 5, and "</td>" at 6
    // to 10. The document's own line break follows at 11 and 12, and the next tag begins at 13.
    QCOMPARE(f.box->text().mid(caret, 11), QString("<td>\r\n</td>"));
    QCOMPARE(f.box->colorAt(caret), magenta);
    QCOMPARE(f.box->colorAt(caret + 4), 0u);
    QCOMPARE(f.box->colorAt(caret + 6), magenta);
    QCOMPARE(f.box->colorAt(caret + 11), 0u);
    QCOMPARE(f.box->colorAt(caret + 13), navy); // </body>
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), StartupDocument::text());
    QCOMPARE(f.box->colorAt(caret + 2), navy);
}

void TestHighlightTags::colouringIsNoEdit()
{
    ShownForm f;
    // Gives the document some undo history first, so that a colouring which added or dropped steps
    // would show in the count.
    typeText(&f.form, "<b>x</b>");
    f.box->document()->setModified(false);
    const int undoSteps = f.box->document()->availableUndoSteps();
    f.clickCheck1();
    f.box->viewport()->repaint();
    f.clickCheck1();
    f.box->viewport()->repaint();
    QVERIFY(!f.box->document()->isModified());
    QCOMPARE(f.box->document()->availableUndoSteps(), undoSteps);
}

void TestHighlightTags::textWithoutGtIsLeftAlone()
{
    ShownForm f;
    f.clickCheck1();
    f.box->setText("<b <i");
    // Plants red by hand as a marker. The text has no ">", so HighlightTags() must neither
    // recolour nor clear it.
    f.box->setColourRuns({{1, 2, 0xFF, false}});
    f.form.HighlightTags(f.box);
    QCOMPARE(f.box->colorAt(1), 0xFFu);
    QCOMPARE(f.box->colorAt(0), 0u);
    QVERIFY(!QApplication::overrideCursor());
}

void TestHighlightTags::activationRecolours_data()
{
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<bool>("recoloured");
    QTest::newRow("back from the about box") << true << true;
    QTest::newRow("back from a window of someone else") << false << false;
}

// Coming back to the main window from one of its own windows colours the
// text again; coming back from elsewhere does not. The selection stays.
void TestHighlightTags::activationRecolours()
{
    QFETCH(bool, ownWindow);
    QFETCH(bool, recoloured);
    ShownForm f;
    f.clickCheck1();
    // With the caret at 0 the new "<td>" takes positions 0 to 3, and the old first character moves
    // to 4. Those are the two places checked at the end.
    QVERIFY(placeCaret(f.box, 0));
    f.form.AddText("<td>");
    QCOMPARE(f.box->colorAt(0), 0u); // the insertion drops the colouring
    QVERIFY(placeCaret(f.box, 10, 15));
    if (ownWindow) {
        ModalDriver driver;
        // The dialog is modal and trigger() returns after it closes, so the step that accepts it
        // has to be queued beforehand.
        driver.next<QDialog>([](QDialog *about) { about->accept(); });
        f.form.findChild<QAction *>("mnuAbout")->trigger();
        QVERIFY(driver.done());
    } else {
        // A widget without a parent stands for a window that does not belong to the form. It is
        // gone at the end of this block, before the form is activated again.
        QWidget elsewhere;
        elsewhere.show();
        QVERIFY(activate(&elsewhere));
    }
    QVERIFY(activate(&f.form));
    QCOMPARE(f.box->colorAt(0), recoloured ? magenta : 0u);
    QCOMPARE(f.box->colorAt(4), recoloured ? green : 0u);
    QCOMPARE(f.box->selStart(), 10);
    QCOMPARE(f.box->selLength(), 15);
}

// Each key typed or deleted with the colouring on leaves the rule's colouring
// of the whole text, the caret where the key put it, and the undo history
// and the modified state as the keys alone make them.
void TestHighlightTags::typingFollowsTheRule()
{
    ShownForm f;
    f.clickCheck1();
    // Each key alone: no end tags written as you type.
    f.form.findChild<QAction *>("mnuCloseTags")->trigger();
    QVERIFY(placeCaret(f.box, StartupDocument::caret));
    // Holds the awkward cases: an end tag not closed before the next "<", a quoted attribute, and
    // a comment with ">" inside. Typed key by key, each of them also passes through its unfinished
    // states.
    const QString keys = QStringLiteral("<td>x</td <a href=\"y\"> z <!-- q > r -->");
    for (const QChar c : keys) {
        const qint32 caret = f.box->selStart();
        typeText(&f.form, QString(c));
        QCOMPARE(f.box->selStart(), caret + 1);
        QCOMPARE(f.box->selLength(), 0);
        QCOMPARE(ruleMismatch(f.box), QString());
    }
    // The comment typed last is 14 characters long, so 12 backspaces leave "<!" of it. The
    // colouring has to follow as the comment comes apart.
    for (int k = 0; k < 12; ++k) {
        pressKey(&f.form, Qt::Key_Backspace);
        QCOMPARE(ruleMismatch(f.box), QString());
    }
    // A "<" early in the text changes the tags after it.
    QVERIFY(placeCaret(f.box, 3));
    typeText(&f.form, "<");
    QCOMPARE(ruleMismatch(f.box), QString());
    pressKey(&f.form, Qt::Key_Delete);
    pressKey(&f.form, Qt::Key_Return);
    QCOMPARE(ruleMismatch(f.box), QString());
    const QString typed = f.box->text();
    const int undoSteps = f.box->document()->availableUndoSteps();
    // Goes back through the whole history and checks the rule after each step, since an undo
    // changes the text just as a key does.
    while (f.box->document()->isUndoAvailable()) {
        pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(ruleMismatch(f.box), QString());
    }
    QCOMPARE(f.box->text(), StartupDocument::text());
    QVERIFY(!f.box->document()->isModified());
    // The object lives on to the end of the function, so its window is closed here before the
    // second one is shown.
    f.form.close();

    // The same keys with the colouring off give the same text and undo history.
    ShownForm plain;
    QVERIFY(placeCaret(plain.box, StartupDocument::caret));
    typeText(&plain.form, keys);
    for (int k = 0; k < 12; ++k)
        pressKey(&plain.form, Qt::Key_Backspace);
    QVERIFY(placeCaret(plain.box, 3));
    typeText(&plain.form, "<");
    pressKey(&plain.form, Qt::Key_Delete);
    pressKey(&plain.form, Qt::Key_Return);
    QCOMPARE(plain.box->text(), typed);
    QCOMPARE(plain.box->document()->availableUndoSteps(), undoSteps);
}

// A page of 5 MB opened, coloured, and tags typed at its top: the surface's
// colours and the pixels shown follow the rule.
void TestHighlightTags::typingAtTheTopOfALargePage()
{
    const QString row = QStringLiteral(
        "<tr><td><font face=\"Arial\">Ячейка с текстом</font></td>"
        "<td><a href=\"page.html\">ссылка</a> <img src=\"pic.gif\"></td></tr>\r\n"
        "<!-- comment --><p class=\"text\">Plain words of a paragraph, <b>bold</b>.</p>\r\n");
    const QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    // In Windows-1251 each character is one byte, so rounding 5 << 20 down to whole rows gives a
    // page just under 5 MB, with as many characters as bytes.
    writeAll(page, windows1251(row.repeated((5 << 20) / int(row.size()))));
    ShownForm f;
    ModalDriver driver;
    driver.chooseFile(page);
    QTest::mouseClick(f.form.findChild<QPushButton *>("Command3"), Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(activate(&f.form));
    QCOMPARE(f.box->textLength(), row.size() * ((5 << 20) / row.size()));
    f.clickCheck1();
    QVERIFY(activate(&f.form));
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    const QString typed = QStringLiteral("Привет <b>x</b> ");
    typeText(&f.form, typed);
    // A page of this size must be coloured without a question or any other unexpected dialog.
    QVERIFY(driver.unexpected.isEmpty());
    QVERIFY(f.box->text().startsWith(typed + "<tr>"));
    // The comparison stops at the first line break, which covers the typed text and the tags right
    // behind it.
    const qint32 lineEnd = qint32(f.box->text().indexOf("\r\n"));
    QCOMPARE(ruleMismatch(f.box, lineEnd), QString());
    // The typed word takes positions 0 to 5 and the space 6, so "<b>" lies at 7 to 9.
    QCOMPARE(f.box->colorAt(7), navy);

    // The pixels of "<b>" show navy.
    const QImage shown = f.box->viewport()->grab().toImage();
    QTextCursor cursor(f.box->document());
    cursor.setPosition(7);
    const QRect from = f.box->cursorRect(cursor);
    cursor.setPosition(10);
    // The union of the caret rectangles before position 7 and before position 10 encloses the
    // three characters of "<b>".
    const QRect tag = from.united(f.box->cursorRect(cursor));
    // The grabbed image is in device pixels while cursorRect() works in logical ones, so each
    // point is scaled before it is read.
    const qreal ratio = shown.devicePixelRatio();
    int navyish = 0;
    for (int y = tag.top(); y <= tag.bottom(); ++y) {
        for (int x = tag.left(); x <= tag.right(); ++x) {
            const QColor c = shown.pixelColor(QPoint(x, y) * ratio);
            // Counts a pixel when blue leads both red and green by more than 60. Full navy leads
            // by 128, while black, white and plain greys lead by 0.
            navyish += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    }
    QVERIFY2(navyish > 10, qPrintable(QString::number(navyish)));
}

void TestHighlightTags::largeDocumentAsksFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes: coloured") << QMessageBox::Yes;
    QTest::newRow("no: the colouring goes off") << QMessageBox::No;
}

void TestHighlightTags::largeDocumentAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    ShownForm f;
    const QString line = QString(126, QLatin1Char('x')) + "\r\n";
    // Each line is 128 characters with its break. Whole lines of the limit plus one more always
    // exceed the limit, whatever the division leaves over. The tag in front gives position 0 a
    // colour to check.
    f.box->setText("<td>" + line.repeated(LargeColouring::asksFrom / int(line.size()) + 1) + "<b>");
    ModalDriver driver;
    driver.answer(answer);
    f.clickCheck1();
    QVERIFY(driver.done());
    // Exactly one question may be asked for one click.
    QCOMPARE(driver.seen.size(), std::size_t(1));
    QCOMPARE(driver.seen.front().title, QString("Подсветка тэгов"));
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(f.form.html, yes);
    QCOMPARE(f.check1->isChecked(), yes);
    QCOMPARE(f.box->colorAt(0), yes ? magenta : 0u);
    // Once coloured, an activation asks nothing.
    QEvent activate(QEvent::WindowActivate);
    // Sent straight to the form, so the check does not depend on the window system delivering an
    // activation.
    QApplication::sendEvent(&f.form, &activate);
    QVERIFY(driver.unexpected.isEmpty());
}

TESSARIN_TEST_MAIN(TestHighlightTags)
#include "tst_highlighttags.moc"
