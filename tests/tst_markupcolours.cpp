/*
 * Drives a real window to check how the text in its box is coloured, reading colour and boldness
 * back character by character. Most tests go through showWholeMarkup, which sets the text, chooses
 * the colouring in the menu and turns Check1 on, and then through expectColour, which waits for
 * the colours to arrive. The design's own colouring is checked by showsDesignColours against runs
 * worked out afresh from the box's text. Two tests need no text in the window: they check the
 * colour table and the laying of one list of runs over another.
 */
#include "app/form1.h"
#include "app/markupcolouring.h"
#include "core/colouring/contrast.h"
#include "core/colouring/colourvalue.h"
#include "core/colouring/markupcolours.h"
#include "core/colouring/taghighlighter.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "colouringmenu.h"
#include "colourruns.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QAction>
#include <QPushButton>

#include <memory>

using MarkupColours::colourOf;
using Part = MarkupColours::Part;

namespace {

// Probes are found by their occurrence here, so a change of this text can shift them: the first
// &amp; is in the title, the second in the paragraph, and the first equals sign is the one after
// class.
const QString smallPage = QStringLiteral(
    "<!DOCTYPE html>\n"
    "<html><head><title>Заголовок &amp; всё</title>\n"
    "<style>p { color: red }</style>\n"
    "<script>if (a < b) go();</script></head>\n"
    "<body><!-- note --><p class=\"x\" id=yes>Текст &amp; &#169;</p>\n"
    "</body></html>");

// A page much longer than the view and its margins.
QString longPage()
{
    // Each line is 31 characters with its line break, so the page has 155000 and its last tag
    // starts at 154969.
    return QStringLiteral("<p class=\"a\">Строка текста</p>\n").repeated(5000);
}

// Whether every character of text shows the design's tag colouring of it.
bool showsDesignColours(RichTextBox *box, QString *where)
{
    const QString text = box->text();
    // When no runs are given for the text, the model stays empty and every character is expected
    // in the default look. The colours are compared at once, with no waiting, so the box must
    // already be up to date when this is called.
    const std::vector<ColourRun> runs = TagHighlighter::colourRuns(text).value_or(std::vector<ColourRun>{});
    ColourModel design;
    design.assign(runs);
    for (qint32 pos = 0; pos < text.size(); ++pos) {
        if (box->colorAt(pos) != design.colourAt(pos) || box->boldAt(pos) != design.boldAt(pos)) {
            *where = QStringLiteral("at %1: %2").arg(pos).arg(text.mid(pos, 20));
            return false;
        }
    }
    return true;
}

} // namespace

class TestMarkupColours : public QObject, public WindowFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls these two around every test and every data row, so no row meets the text or
    // the Check1 state left by the row before.
    void init() { open(); }
    void cleanup() { close(); }

    void coloursStandOutOnWhite();
    void overlaid_data();
    void overlaid();
    void partsColoured_data();
    void partsColoured();
    void onlyWhatIsInSight();
    void typingRecolours_data();
    void typingRecolours();
    void paletteInsertionColoured();
    void check1TurnsItOffAndOn();
    void switchingBackShowsDesignColours_data();
    void switchingBackShowsDesignColours();
    void choiceFollowedByEveryWindow();
    void overlaysLaidOver();

private:
    QPushButton *check1() const { return form_->findChild<QPushButton *>("Check1"); }
    // The page in the window with «Вся разметка» chosen and Check1 on.
    void showWholeMarkup(const QString &page)
    {
        // The click toggles Check1, so this counts on its being off, as in a fresh window; a
        // second call in the same test would turn it off and fail the check below. The window is
        // made active last, for the tests that go on to press keys. A check that fails in here
        // returns from this helper only, not from the test that called it.
        box()->setText(page);
        TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Вся разметка")));
        QTest::mouseClick(check1(), Qt::LeftButton);
        QVERIFY(check1()->isChecked());
        QVERIFY(activate(form_.get()));
    }
    // Waits until the count characters from the occurrence of probe show the colour.
    void expectColour(const QString &probe, int occurrence, quint32 colour, int count = -1)
    {
        // Positions are taken from the text as it is now, so the typing has to be finished before
        // this is called.
        const QString text = box()->text();
        qsizetype at = -1;
        // Occurrences count from 0, and each search starts one past the last hit: occurrence 1 of
        // &amp; in smallPage passes the title's and stops at the paragraph's.
        for (int k = 0; k <= occurrence; ++k)
            at = text.indexOf(probe, at + 1);
        QVERIFY2(at >= 0, qPrintable(probe));
        // A count below zero, the default, stands for the whole probe.
        const int length = count >= 0 ? count : int(probe.size());
        for (qint32 pos = qint32(at); pos < at + length; ++pos) {
            // Colours may come a little after the text, so each character is given up to two
            // seconds. Boldness is looked at only once the colour is right, and is not waited for.
            QTRY_COMPARE_WITH_TIMEOUT(box()->colorAt(pos), colour, 2000);
            QVERIFY(!box()->boldAt(pos));
        }
    }
};

// Readable as black text is on white, and each part told from the others.
void TestMarkupColours::coloursStandOutOnWhite()
{
    // Holds the colours of the parts already passed, so two parts with the same colour fail at the
    // later one.
    QList<quint32> seen;
    // Count closes the list of parts, which are numbered from 0 without gaps.
    for (int k = 0; k < int(Part::Count); ++k) {
        const quint32 colour = colourOf(Part(k));
        const double contrast = Contrast::ratio(ColourValue::toColor(colour), Qt::white);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        QVERIFY(!seen.contains(colour));
        seen << colour;
    }
}

void TestMarkupColours::overlaid_data()
{
    QTest::addColumn<Runs>("base");
    QTest::addColumn<Runs>("over");
    QTest::addColumn<Runs>("expected");
    // A run is its start, its length and its colour: {3, 2, 2} covers characters 3 and 4 in colour
    // 2. Laid over 0 to 9, it leaves 0 to 2 before it and 5 to 9 after it.
    QTest::newRow("inside a run, which it splits")
        << Runs{{0, 10, 1}} << Runs{{3, 2, 2, true}} << Runs{{0, 3, 1}, {3, 2, 2, true}, {5, 5, 1}};
    // The overlay covers 2 to 7: the first run keeps 0 and 1, the gap at 4 and 5 is filled, and
    // the last run keeps 8 and 9.
    QTest::newRow("across two runs and the gap between")
        << Runs{{0, 4, 1}, {6, 4, 3}} << Runs{{2, 6, 2}} << Runs{{0, 2, 1}, {2, 6, 2}, {8, 2, 3}};
    QTest::newRow("in a gap") << Runs{{0, 2, 1}} << Runs{{5, 2, 2}} << Runs{{0, 2, 1}, {5, 2, 2}};
    // Colour 0 leaves no run of its own, only a gap at 2 and 3 between the two ends of the base
    // run.
    QTest::newRow("black over a run clears it") << Runs{{0, 6, 1}} << Runs{{2, 2, 0}} << Runs{{0, 2, 1}, {4, 2, 1}};
    // Neighbours that look the same must come out as one run, 0 to 5, not as two that touch.
    QTest::newRow("touching its own look, joined") << Runs{{0, 4, 1}} << Runs{{4, 2, 1}} << Runs{{0, 6, 1}};
}

// What other parts lay over the markup's colours holds where it lies.
void TestMarkupColours::overlaid()
{
    QFETCH(Runs, base);
    QFETCH(Runs, over);
    QFETCH(Runs, expected);
    QCOMPARE(MarkupColours::overlaid(base, over), expected);
}

void TestMarkupColours::partsColoured_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("doctype") << "<!DOCTYPE html>" << 0 << colourOf(Part::Doctype);
    QTest::newRow("start tag") << "<html>" << 0 << colourOf(Part::Tag);
    QTest::newRow("end tag") << "</title>" << 0 << colourOf(Part::Tag);
    // The probe ends in a space, so the blank between the name and the first attribute has to show
    // the tag's colour too.
    QTest::newRow("tag's name before attributes") << "<p " << 0 << colourOf(Part::Tag);
    QTest::newRow("attribute name") << "class" << 0 << colourOf(Part::AttributeName);
    QTest::newRow("equals sign") << "=" << 0 << colourOf(Part::Tag);
    QTest::newRow("quoted value, quotes too") << "\"x\"" << 0 << colourOf(Part::AttributeValue);
    QTest::newRow("bare value") << "yes" << 0 << colourOf(Part::AttributeValue);
    QTest::newRow("comment") << "<!-- note -->" << 0 << colourOf(Part::Comment);
    QTest::newRow("named reference") << "&amp;" << 1 << colourOf(Part::Reference);
    QTest::newRow("numeric reference") << "&#169;" << 0 << colourOf(Part::Reference);
    QTest::newRow("reference in the title") << "&amp;" << 0 << colourOf(Part::Reference);
    QTest::newRow("style's text") << "p { color: red }" << 0 << colourOf(Part::ScriptOrStyle);
    // The less-than sign must not start a tag here: all the characters up to the semicolon show
    // one colour.
    QTest::newRow("script's text, a < in it") << "if (a < b) go();" << 0 << colourOf(Part::ScriptOrStyle);
    // Text outside the markup has colour 0, the same value an uncoloured character gives.
    QTest::newRow("page text") << "Текст " << 0 << quint32(0);
    QTest::newRow("title's text") << "Заголовок" << 0 << quint32(0);
}

// Each part of the markup in its colour; the colours are no edit.
void TestMarkupColours::partsColoured()
{
    QFETCH(QString, probe);
    QFETCH(int, occurrence);
    QFETCH(quint32, colour);
    TESSARIN_CHECKED(showWholeMarkup(smallPage));
    TESSARIN_CHECKED(expectColour(probe, occurrence, colour));
    // Looked at after the colours have arrived, when an edit made by the colouring would already
    // show as a change or an undo step.
    QVERIFY(!form_->document()->isModified());
    QVERIFY(!form_->document()->isUndoAvailable());
}

// A long page is coloured where it is shown and a margin around, wherever
// the view goes, and as it is typed into.
void TestMarkupColours::onlyWhatIsInSight()
{
    const QString page = longPage();
    TESSARIN_CHECKED(showWholeMarkup(page));
    const qint32 lastTag = qint32(page.lastIndexOf(QStringLiteral("<p")));
    // Waiting for the top to be coloured first gives the next line its meaning: before any
    // colouring ran, the last tag would be at 0 as well.
    QTRY_COMPARE(box()->colorAt(0), colourOf(Part::Tag));
    QCOMPARE(box()->colorAt(lastTag), 0u);

    pressKey(box(), Qt::CTRL | Qt::Key_End);
    QTRY_COMPARE(box()->colorAt(lastTag), colourOf(Part::Tag));
    // Colours do not pile up as the view moves: once the end is coloured, the top has lost its
    // own.
    QCOMPARE(box()->colorAt(0), 0u);

    // A comment opened at the top colours what is shown, not the whole page.
    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    // The comment is never closed, so all the text after it belongs to it. The four characters
    // also push the text on, and lastTag now points into the end of the line before, still inside
    // the comment.
    typeText(box(), "<!--");
    // Occurrence 1 is the tag on the second line, so the new colour has to get past the line typed
    // into.
    TESSARIN_CHECKED(expectColour(QStringLiteral("<p class"), 1, colourOf(Part::Comment)));
    QCOMPARE(box()->colorAt(lastTag), 0u);
    QVERIFY(box()->colorAt(qint32(page.size() / 2)) == 0u);
}

void TestMarkupColours::typingRecolours_data()
{
    QTest::addColumn<QString>("after");    // where the caret goes: after this text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("probe");    // then shows the colour
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("a tag typed in text") << "<p>Раз " << "<b>" << "<b>" << 0 << colourOf(Part::Tag);
    // With no end to the comment, the text after the caret turns into comment though it was not
    // touched itself.
    QTest::newRow("a comment opened colours what follows") << "<p>Раз " << "<!--" << "два</p>" << 0
                                                            << colourOf(Part::Comment);
    QTest::newRow("a reference typed") << "<p>Раз " << "&lt;" << "&lt;" << 0 << colourOf(Part::Reference);
    // The caret goes after the first <p, which makes the opening tag <p id="z">.
    QTest::newRow("an attribute typed") << "<p" << " id=\"z\"" << "\"z\"" << 0 << colourOf(Part::AttributeValue);
    QTest::newRow("a script begun makes text script") << "<p>Раз " << "<script>" << "два</p>" << 0
                                                       << colourOf(Part::ScriptOrStyle);
    // Backspace right after the less-than sign deletes it, and what is left of the tag, i>, is
    // plain text.
    QTest::newRow("a tag broken becomes text") << "<p>Раз <" << "\b" << "i>два" << 0 << quint32(0);
}

void TestMarkupColours::typingRecolours()
{
    QFETCH(QString, after);
    QFETCH(QString, typed);
    QFETCH(QString, probe);
    QFETCH(int, occurrence);
    QFETCH(quint32, colour);
    TESSARIN_CHECKED(showWholeMarkup(QStringLiteral("<p>Раз <i>два</p>\n<p>три</p>")));
    // The keys alone: no end tag written for a tag typed.
    if (QAction *closing = form_->findChild<QAction *>("mnuCloseTags"); closing->isChecked())
        closing->trigger();
    // The caret goes just past the first place where the text of after is found.
    QVERIFY(placeCaret(box(), qint32(box()->text().indexOf(after) + after.size())));
    // One key at a time, so the colouring passes through each half-typed state, such as <!- before
    // <!--. A \b in the table stands for the Backspace key.
    for (const QChar c : typed) {
        if (c == u'\b')
            pressKey(box(), Qt::Key_Backspace);
        else
            typeText(box(), c);
    }
    TESSARIN_CHECKED(expectColour(probe, occurrence, colour));
}

// A palette's tags are coloured as they come in.
void TestMarkupColours::paletteInsertionColoured()
{
    TESSARIN_CHECKED(showWholeMarkup(QStringLiteral("<p>Раз</p>")));
    // Position 3 is between <p> and the text.
    QVERIFY(placeCaret(box(), 3));
    QTest::mouseClick(form_->findChild<QPushButton *>("Command6(5)"), Qt::LeftButton);
    // The text is settled first, so that a failure below can only be about the colours.
    QCOMPARE(box()->text(), QStringLiteral("<p><b></b>Раз</p>"));
    TESSARIN_CHECKED(expectColour(QStringLiteral("<b></b>"), 0, colourOf(Part::Tag)));
}

void TestMarkupColours::check1TurnsItOffAndOn()
{
    TESSARIN_CHECKED(showWholeMarkup(smallPage));
    TESSARIN_CHECKED(expectColour(QStringLiteral("class"), 0, colourOf(Part::AttributeName)));
    QTest::mouseClick(check1(), Qt::LeftButton);
    // Read with no waiting: the click itself must have cleared the colours by the time it returns.
    // Turning them on again may take a while, so that is waited for.
    const QString text = box()->text();
    for (qint32 pos = 0; pos < text.size(); ++pos)
        QCOMPARE(box()->colorAt(pos), 0u);
    QTest::mouseClick(check1(), Qt::LeftButton);
    TESSARIN_CHECKED(expectColour(QStringLiteral("class"), 0, colourOf(Part::AttributeName)));
}

void TestMarkupColours::switchingBackShowsDesignColours_data()
{
    QTest::addColumn<QString>("typed"); // while «Вся разметка» was shown
    QTest::newRow("as it was") << QString();
    // An opened tag, a comment without an end and a reference, all typed before the paragraph's
    // text, change how the text after them is coloured.
    QTest::newRow("after typing") << "<i>курсив <!-- &amp;";
}

// The design's colouring comes back as it is, quirks and all, of the text as
// it is now.
void TestMarkupColours::switchingBackShowsDesignColours()
{
    QFETCH(QString, typed);
    box()->setText(smallPage);
    // The design's colours are checked before the switch too, so a failure after it comes from the
    // switching or the typing.
    TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Тэги по виду")));
    QTest::mouseClick(check1(), Qt::LeftButton);
    QVERIFY(activate(form_.get()));
    QString where;
    QVERIFY2(showsDesignColours(box(), &where), qPrintable(where));

    TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Вся разметка")));
    // Makes sure the other colours were really shown; without this the way back could pass with
    // nothing to undo.
    TESSARIN_CHECKED(expectColour(QStringLiteral("class"), 0, colourOf(Part::AttributeName)));
    QVERIFY(placeCaret(box(), qint32(smallPage.indexOf(QStringLiteral("Текст")))));
    // The first row types nothing. Whatever typing puts in the box, the last check starts from the
    // box's text at that time and not from smallPage.
    typeText(box(), typed);

    TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Тэги по виду")));
    QVERIFY2(showsDesignColours(box(), &where), qPrintable(where));
}

// The choice holds in every window at once and in those opened later.
void TestMarkupColours::choiceFollowedByEveryWindow()
{
    TESSARIN_CHECKED(showWholeMarkup(smallPage));
    pressKey(box(), Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTRY_COMPARE(shownMainWindows().size(), 2);
    // Takes whichever of the two windows is not the fixture's, so the order of the list does not
    // matter.
    Form1 *other = shownMainWindows().constFirst() == form_.get() ? shownMainWindows().constLast()
                                                                  : shownMainWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(other->findChild<QAction *>("mnuColourMarkup")->isChecked());
    QVERIFY(!other->findChild<QAction *>("mnuColourTags")->isChecked());
    other->richTextBox()->setText(smallPage);
    // Only the choice in the menu is shared. Check1 belongs to each window and starts off here:
    // had it been on, this click would turn the colours off and the wait below would fail.
    QTest::mouseClick(other->findChild<QPushButton *>("Check1"), Qt::LeftButton);
    const qint32 name = qint32(smallPage.indexOf(QStringLiteral("class")));
    QTRY_COMPARE(other->richTextBox()->colorAt(name), colourOf(Part::AttributeName));

    // Now the choice goes the other way, made in the second window and followed by the first.
    TESSARIN_CHECKED(chooseColouring(*other, QStringLiteral("Тэги по виду")));
    QTRY_VERIFY(form_->findChild<QAction *>("mnuColourTags")->isChecked());
    QString where;
    QVERIFY2(showsDesignColours(box(), &where), qPrintable(where));
    QVERIFY2(showsDesignColours(other->richTextBox(), &where), qPrintable(where));
    // The fixture's form_ is the other window, so this one is closed here, marked as unchanged
    // beforehand.
    other->document()->setModified(false);
    other->close();
}

// An overlay's runs show over the markup's colours, in sight, and are
// asked again when it says they changed.
void TestMarkupColours::overlaysLaidOver()
{
    TESSARIN_CHECKED(showWholeMarkup(smallPage));
    const int name = int(smallPage.indexOf(QStringLiteral("class")));
    // The window, and the overlay with it, outlives this function.
    const auto grey = std::make_shared<quint32>(0x808080);
    // The overlay is given a range and answers with the runs in it. This one answers only when all
    // five letters of the name are inside, and reads the colour through the shared pointer at each
    // call.
    form_->markupColouring()->addOverlay([grey, name](int from, int to) {
        return from <= name && name + 5 <= to ? Runs{{name, 5, *grey}} : Runs{};
    });
    TESSARIN_CHECKED(expectColour(QStringLiteral("class"), 0, *grey));
    // The value next to the name keeps the markup's colour: the overlay changes only what its run
    // covers.
    TESSARIN_CHECKED(expectColour(QStringLiteral("\"x\""), 0, colourOf(Part::AttributeValue)));
    *grey = 0x606060;
    // A new number behind the pointer is not noticed by itself; this call has the range coloured
    // again. It covers the whole name, as the overlay would give no run for a part of it.
    form_->markupColouring()->recolour(name, name + 5);
    TESSARIN_CHECKED(expectColour(QStringLiteral("class"), 0, *grey));
}

TESSARIN_TEST_MAIN(TestMarkupColours)
#include "tst_markupcolours.moc"
