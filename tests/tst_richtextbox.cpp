/*
 * Tests the editing surface together with the Document behind it: positions, line breaks, undo,
 * tag colouring, the raw copy of the text and the markup read from it. Text positions count a CRLF
 * as two characters where the text document has one separator, so the tests convert between the
 * two. Colours exist twice, as what colorAt and boldAt answer at once and as formats in the block
 * layouts, which catch up at showColours or a paint. The later tests compare state followed
 * through many or large edits with the same state worked out afresh.
 */
#include "core/colouring/colourvalue.h"
#include "core/colouring/taghighlighter.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/search/replaceall.h"
#include "editor/richtextbox.h"
#include "markupdump.h"
#include "testmain.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The tag colours the tests expect from TagHighlighter: magenta for a td tag, navy for a, b and i
// tags.
constexpr quint32 navy = 0x800000;
constexpr quint32 magenta = 0xFF00FF;

// Where the block layouts show another look than colorAt/boldAt tell; empty
// when they agree everywhere.
QString layoutMismatch(const RichTextBox &box)
{
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // The length of a block counts its separator, which has no character in the layout.
        const int textLength = block.length() - 1;
        // Characters that no format covers count as black and not bold, which is also what colorAt
        // and boldAt must say outside the runs.
        std::vector<std::pair<quint32, bool>> shown(std::size_t(textLength), {0, false});
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // The second bound keeps a range that reaches past the block's text inside the vector.
            for (int k = range.start; k < range.start + range.length && k < textLength; ++k)
                shown[std::size_t(k)] = {ColourValue::fromColor(range.format.foreground().color()),
                                         range.format.fontWeight() == QFont::Bold};
        }
        for (int k = 0; k < textLength; ++k) {
            // A block's position counts each earlier break once, while colorAt wants the position
            // in the text, where a CRLF counts twice.
            const qint32 pos = box.editorDocument()->toTextPosition(block.position() + k);
            if (shown[std::size_t(k)] != std::pair(box.colorAt(pos), box.boldAt(pos)))
                return QStringLiteral("at %1").arg(pos);
        }
    }
    return {};
}

// A text for which the highlighter gives no runs at all is treated as one without coloured tags.
std::vector<ColourRun> tagRuns(const QString &text)
{
    return TagHighlighter::colourRuns(text).value_or(std::vector<ColourRun>{});
}

// Asking for a block's rectangle makes the layout give it its lines; the rectangle itself is not
// needed. Blocks without lines afterwards are those dropped since this call, which blocksToLayOut
// relies on.
void layOutEveryBlock(RichTextBox &box)
{
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        box.document()->documentLayout()->blockBoundingRect(block);
}

// The blocks whose layout was dropped, to be laid out again when drawn.
QList<int> blocksToLayOut(const RichTextBox &box)
{
    QList<int> numbers;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() == 0)
            numbers.append(block.blockNumber());
    }
    return numbers;
}

// A surface of a document of its own, shown.
struct ShownBox {
    ShownBox()
    {
        box.resize(400, 300);
        box.show();
    }
    // Has to stand before box, which takes its address: members are built in this order and
    // destroyed in reverse, so the document outlives the surface.
    Document document;
    RichTextBox box{&document};
};

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void textRoundTrip_data();
    void textRoundTrip();
    void insertIsOneUndoStep();
    void marksFollowEditsAndUndo();
    void colourIsNotAnEdit();
    void colourFollowsTyping();
    void runsAcrossLineBreaks_data();
    void runsAcrossLineBreaks();
    void layoutsShowTheColouring();
    void onlyChangedBlocksAreLaidOutAgain();
    void editWhileColoursWait();
    void tagColoursFollowTyping();
    void colouringInsideAnUndoStep();
    void largeEditColouredInSightThenInSteps();
    void documentCopyFollowsEveryEdit();
    void documentCopyAfterALargeEdit_data();
    void documentCopyAfterALargeEdit();
    void markupOfANewTextWhileTheLastIsRead_data();
    void markupOfANewTextWhileTheLastIsRead();
};

void TestRichTextBox::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    // Each CRLF counts two, so the second line starts at 2 + 2 = 4; in the text document it starts
    // at 3.
    QTest::newRow("crlf: second line") << "ab\r\ncd\r\nef" << 4 << 2 << "cd";
    QTest::newRow("crlf: across a break") << "ab\r\ncd" << 1 << 4 << "b\r\nc";
    QTest::newRow("crlf: last line") << "ab\r\ncd\r\nef" << 8 << 2 << "ef";
    QTest::newRow("lf: second line") << "ab\ncd\nef" << 3 << 2 << "cd";
    QTest::newRow("lf: across a break") << "ab\ncd" << 1 << 3 << "b\nc";
    // Breaks of both kinds add up differently: the last one starts at 2 + 2 + 2 + 1 + 2 = 9, and
    // the selection covers its two characters and the two after it.
    QTest::newRow("mixed: after an lf") << "ab\r\ncd\nef\r\ngh" << 9 << 4 << "\r\ngh";
    QTest::newRow("mixed: after a crlf") << "ab\ncd\r\nef\ngh" << 7 << 3 << "ef\n";
    QTest::newRow("mixed: lone cr") << "ab\rc\r\nd" << 2 << 4 << "\rc\r\n";
}

void TestRichTextBox::positions()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    Document document;
    RichTextBox box(&document);
    box.setText(text);
    QCOMPARE(box.textLength(), text.size());
    // The length counts from the start, so the start is set first.
    box.setSelStart(start);
    box.setSelLength(length);
    QCOMPARE(box.selStart(), start);
    QCOMPARE(box.selLength(), length);
    QTEST(box.text().mid(box.selStart(), box.selLength()), "selected");
}

void TestRichTextBox::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("crlf kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
    QTest::newRow("lf kept") << "a\nb\n" << "a\nb\n";
    QTest::newRow("mixed kept: crlf first") << "a\r\nb\nc" << "a\r\nb\nc";
    QTest::newRow("mixed kept: lf first") << "a\nb\r\nc" << "a\nb\r\nc";
    QTest::newRow("mixed kept: cr first") << "a\rb\r\n\nc\r" << "a\rb\r\n\nc\r";
    // QTextDocument uses U+2029, U+FDD0 and U+FDD1 as marks of its own, and its toPlainText turns
    // them and U+2028 into line feeds. As characters of the text they must be told apart from real
    // breaks and come back unchanged.
    QTest::newRow("separators kept") << QString::fromUtf16(u"a\u2029b\u2028c\uFDD0\uFDD1d\uE00D")
                                     << QString::fromUtf16(u"a\u2029b\u2028c\uFDD0\uFDD1d\uE00D");
    QTest::newRow("lone carriage return kept") << QString("a\rb\nc") << QString("a\rb\nc");
    QTest::newRow("lone carriage return in crlf") << QString("a\rb\r\nc\r") << QString("a\rb\r\nc\r");
    // toPlainText would give an ordinary space here.
    QTest::newRow("no-break space kept") << QString("a\u00A0b") << QString("a\u00A0b");
    // The length is passed because the string holds a NUL, at which it would otherwise end. The
    // literal is split before the b, since b is a hexadecimal digit and would join the escape in
    // front of it.
    QTest::newRow("nul and controls kept") << QString::fromLatin1("a\0\x01\x1f" "b", 5)
                                           << QString::fromLatin1("a\0\x01\x1f" "b", 5);
}

void TestRichTextBox::textRoundTrip()
{
    QFETCH(QString, text);
    Document document;
    RichTextBox box(&document);
    box.setText(text);
    QTEST(box.text(), "expected");
}

void TestRichTextBox::insertIsOneUndoStep()
{
    Document document;
    RichTextBox box(&document);
    box.setText("start\r\nend");
    // Goes in through the cursor, as typing does. The expected texts below are built from the
    // result, so they do not depend on where setText leaves the cursor.
    box.textCursor().insertText("typed");
    const QString typed = box.text();
    // The result is the position after the insertion: 7 plus the 8 characters of the text, its
    // CRLF counted as two.
    QCOMPARE(box.insertText(7, "one\r\ntwo"), 15);
    QCOMPARE(box.text(), typed.left(7) + "one\r\ntwo" + typed.mid(7));
    box.undo();
    QCOMPARE(box.text(), typed);
    box.redo();
    QCOMPARE(box.text(), typed.left(7) + "one\r\ntwo" + typed.mid(7));
    box.undo();
    // The second undo takes back only the typing, so the insertion had not been merged into it.
    box.undo();
    QCOMPARE(box.text(), QString("start\r\nend"));

    // Several insertions in one step undo together.
    {
        // The step ends when this object goes out of scope, so the block has to close before undo
        // is called.
        UndoStep step(&box);
        box.insertText(0, "A");
        box.insertText(1, "B");
    }
    QCOMPARE(box.text(), QString("ABstart\r\nend"));
    box.undo();
    QCOMPARE(box.text(), QString("start\r\nend"));
}

void TestRichTextBox::marksFollowEditsAndUndo()
{
    Document document;
    RichTextBox box(&document);
    // Watches from before setText, so the change to mixed breaks made by the first text is counted
    // too.
    QSignalSpy mixed(&document, &Document::mixedLineBreaksChanged);
    const QString text = QString::fromUtf16(u"<p>\r\na\u2029b\nc\rd\r\n");
    box.setText(text);
    QVERIFY(document.hasMixedLineBreaks());
    QCOMPARE(mixed.size(), 1);
    // Inserted text takes the document's kind of break and keeps its characters.
    QCOMPARE(box.insertText(5, QString::fromUtf16(u"x\ny\uFDD0")), 10);
    // The LF went in as CRLF, so four characters became five and the end returned is 5 + 5 = 10.
    QCOMPARE(box.text(), QString::fromUtf16(u"<p>\r\nx\r\ny\uFDD0a\u2029b\nc\rd\r\n"));
    // Removes positions 3 to 15, and with them the only LF and the only lone CR. One CRLF is left,
    // so the breaks are no longer mixed and the signal comes a second time.
    box.removeText(3, 13);
    QCOMPARE(box.text(), QString("<p>d\r\n"));
    QVERIFY(!document.hasMixedLineBreaks());
    QCOMPARE(mixed.size(), 2);
    // Undo has to restore more than the characters: which kind each break was, and that the U+2029
    // was text and not a break.
    box.undo();
    QCOMPARE(box.text(), QString::fromUtf16(u"<p>\r\nx\r\ny\uFDD0a\u2029b\nc\rd\r\n"));
    QVERIFY(document.hasMixedLineBreaks());
    box.undo();
    QCOMPARE(box.text(), text);
    QCOMPARE(box.textLength(), text.size());
}

void TestRichTextBox::colourIsNotAnEdit()
{
    Document document;
    RichTextBox box(&document);
    box.setText("<b>x</b>\r\n<i>");
    // Cleared here, so that the flag could only be set again by the colouring that follows.
    box.document()->setModified(false);
    // The second line starts at 8 + 2 = 10. Position 12 is the last character selected and 9 is
    // the LF just before the selection, so both edges are checked.
    box.setSelStart(10);
    box.setSelLength(3);
    box.setSelColor(0x800000);
    box.setSelBold(true);
    QCOMPARE(box.colorAt(10), 0x800000u);
    QVERIFY(box.boldAt(12));
    QVERIFY(!box.boldAt(9));
    QVERIFY(!box.document()->isModified());
    // Neither the colouring nor setText may leave anything to undo.
    QVERIFY(!box.document()->isUndoAvailable());
}

void TestRichTextBox::colourFollowsTyping()
{
    Document document;
    RichTextBox box(&document);
    box.setText("ab\r\n<td>cd");
    // A run is start, length, colour and bold; this one covers the td tag, positions 4 to 7.
    box.setColourRuns({{4, 4, 0xFF00FF, true}});
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(box.editorDocument()->toDocumentPosition(6));
    // Changes the text document directly, not through the box's own methods; the run must still
    // grow. With two characters put in at 6 it covers 4 to 9, and 10 is the first character after
    // it.
    cursor.insertText("xy");
    QCOMPARE(box.text(), QString("ab\r\n<txyd>cd"));
    QCOMPARE(box.colorAt(6), 0xFF00FFu);
    QCOMPARE(box.colorAt(9), 0xFF00FFu);
    QCOMPARE(box.colorAt(10), 0u);
    QCOMPARE(box.colorAt(3), 0u);
}

void TestRichTextBox::runsAcrossLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected"); // per text position: N coloured, . not
    QTest::newRow("crlf: over a break") << "ab\r\ncd\r\nef" << 1 << 4 << ".NNNN.....";
    // The characters of a break inside a run count as coloured, even though no layout draws them;
    // the empty line between the breaks does not end the run.
    QTest::newRow("crlf: over two breaks") << "<a\r\n\r\nb>" << 0 << 8 << "NNNNNNNN";
    QTest::newRow("crlf: from a line start") << "ab\r\ncd\r\nef" << 4 << 6 << "....NNNNNN";
    QTest::newRow("crlf: last line") << "ab\r\ncd\r\nef" << 8 << 2 << "........NN";
    // A run that ends where the break starts must not spill into it.
    QTest::newRow("crlf: ends before the break") << "ab\r\ncd" << 0 << 2 << "NN....";
    QTest::newRow("lf: over a break") << "ab\ncd\nef" << 1 << 3 << ".NNN....";
}

void TestRichTextBox::runsAcrossLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    Document document;
    RichTextBox box(&document);
    box.setText(text);
    box.setColourRuns({{start, length, navy, true}});
    QString looks;
    // Colour and weight have to agree: a position with only one of them shows as a dot.
    for (qint32 i = 0; i < box.textLength(); ++i)
        looks += box.colorAt(i) == navy && box.boldAt(i) ? 'N' : '.';
    QTEST(looks, "expected");
}

void TestRichTextBox::layoutsShowTheColouring()
{
    ShownBox shown;
    RichTextBox &box = shown.box;
    // A window that is not yet on screen is not painted, and the repaints below are what brings
    // the layouts up to date.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("<a\r\nhref>x<td>\r\nplain\r\n<b>y</b>");
    box.setColourRuns(tagRuns(box.text()));
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());
    // Positions 2 and 3 are the CR and LF inside the first tag.
    QVERIFY(box.colorAt(2) == navy && box.boldAt(3));

    // Selects from the end of the first tag over the x to the end of the td tag, so the new look
    // cuts one run, covers another and colours plain text between them.
    box.setSelStart(8);
    box.setSelLength(6);
    box.setSelColor(magenta);
    box.setSelBold(false);
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());

    // Position 21 is the end of the word plain. The line feed typed there splits the block, so the
    // formats of the blocks after it must move along with them.
    box.setSelStart(21);
    box.textCursor().insertText("\nab");
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());

    box.clearColours();
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());
    // Black text is shown by having no format, so formats that merely say black would fail here.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        QVERIFY(block.layout()->formats().isEmpty());
}

void TestRichTextBox::onlyChangedBlocksAreLaidOutAgain()
{
    Document document;
    RichTextBox box(&document);
    QString text;
    for (int k = 0; k < 30; ++k)
        text += QStringLiteral("<td>cell %1</td><br>\r\n").arg(k);
    box.setText(text);
    box.setColourRuns(tagRuns(text));
    // This box is never shown, so the colours are brought to the layouts by this call and not by a
    // paint.
    box.showColours();
    layOutEveryBlock(box);
    QCOMPARE(layoutMismatch(box), QString());

    // An insertion, the colours dropped and worked out again: only the
    // insertion's block has new formats.
    box.insertText(qint32(text.indexOf("<td>cell 12")), "<b>");
    // The insertion itself drops the layout of its block. Laying out again first leaves only what
    // the new formats drop to be counted.
    layOutEveryBlock(box);
    box.clearColours();
    box.setColourRuns(tagRuns(box.text()));
    box.showColours();
    // One block, although the runs after the insertion all have moved: formats are relative to
    // their block, so those of later lines stay the same.
    QCOMPARE(blocksToLayOut(box), QList<int>{12});
    QCOMPARE(layoutMismatch(box), QString());

    // One tag of line 7 changes its look.
    layOutEveryBlock(box);
    std::vector<ColourRun> runs = tagRuns(box.text());
    const qint32 line7 = qint32(box.text().indexOf("<td>cell 7"));
    // The run starting at line7 itself fails the test with >, so the next one on that line, its
    // closing td tag, gets the new colour.
    std::find_if(runs.begin(), runs.end(), [&](const ColourRun &r) { return r.start > line7; })->colour = navy;
    box.setColourRuns(runs);
    box.showColours();
    QCOMPARE(blocksToLayOut(box), QList<int>{7});
    QCOMPARE(layoutMismatch(box), QString());

    // Dropping the colours and colouring again the same costs nothing.
    layOutEveryBlock(box);
    box.clearColours();
    box.setColourRuns(runs);
    box.showColours();
    // The comparison is made when colours are shown, not when they are cleared, so an equal result
    // drops no layout.
    QCOMPARE(blocksToLayOut(box), QList<int>{});
}

void TestRichTextBox::editWhileColoursWait()
{
    Document document;
    RichTextBox box(&document);
    box.setText("<a>\r\n<b>\r\n<c>");
    // The runs are set but not shown, so the two edits below must move runs that no layout has
    // yet.
    box.setColourRuns(tagRuns(box.text()));
    box.insertText(5, "xy\r\n");
    box.removeText(0, 1);
    QCOMPARE(box.text(), QString("a>\r\nxy\r\n<b>\r\n<c>"));
    // The b tag started at 5; four characters in and one out put it at 8, so 9 is its second
    // character.
    QCOMPARE(box.colorAt(9), navy);
    box.showColours();
    QCOMPARE(layoutMismatch(box), QString());

    // Showing the colours is no edit: the next edit is reported as itself.
    QSignalSpy changes(box.document(), &QTextDocument::contentsChange);
    box.insertText(1, "z");
    QCOMPARE(changes.size(), 1);
    // One report, at 1 with nothing removed and one character added. A format change still pending
    // in the text document would have widened it or added another.
    QCOMPARE(changes.first(), (QVariantList{1, 0, 1}));
    QCOMPARE(layoutMismatch(box), QString());
}

void TestRichTextBox::tagColoursFollowTyping()
{
    ShownBox shown;
    RichTextBox &box = shown.box;
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("<a>\r\nplain <b>\r\n<td>x</td>\r\nend");
    QVERIFY(box.showTagColours());
    box.setSelStart(8);
    // The keys land inside plain and open a tag that ends only at the next closing bracket.
    // Position 12 is the blank before the b tag, which had no colour until now.
    QTest::keyClicks(&box, "<i");
    box.viewport()->repaint();
    QCOMPARE(box.colorAt(8), navy);
    QCOMPARE(box.colorAt(12), navy); // the tag now runs to the next ">"
    QCOMPARE(layoutMismatch(box), QString());
    QTest::keyClick(&box, Qt::Key_Backspace);
    // With both keys taken back, position 8 is the i of plain again and must lose its colour.
    QTest::keyClick(&box, Qt::Key_Backspace);
    box.viewport()->repaint();
    QCOMPARE(box.colorAt(8), 0u);
    QCOMPARE(layoutMismatch(box), QString());
    // Cleared, the colouring shows black however often it is painted, still
    // follows and comes back as it should be.
    box.clearColours();
    box.viewport()->repaint();
    QCOMPARE(box.colorAt(0), 0u);
    QCOMPARE(layoutMismatch(box), QString());
    box.setSelStart(0);
    // Typed while the colours are hidden, so the tag must be taken in unseen for showTagColours to
    // bring it back below.
    QTest::keyClicks(&box, "<td>");
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());
    QVERIFY(box.followsTags());
    QVERIFY(box.showTagColours());
    // The new td tag takes positions 0 to 3 and the old a tag now starts at 4.
    QCOMPARE(box.colorAt(0), magenta);
    QCOMPARE(box.colorAt(4), navy);
    box.viewport()->repaint();
    QCOMPARE(layoutMismatch(box), QString());
    // Stopped, nothing is kept to come back.
    box.stopColouring();
    box.viewport()->repaint();
    QVERIFY(!box.followsTags());
    QCOMPARE(box.colorAt(0), 0u);
    QCOMPARE(layoutMismatch(box), QString());
}

// The lines in sight show a large edit's colours when it is first painted,
// the others once the steps after it have run; then every line shows what a
// colouring of the whole new text gives.
void TestRichTextBox::largeEditColouredInSightThenInSteps()
{
    ShownBox shown;
    RichTextBox &box = shown.box;
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString original = QStringLiteral("<td>cell</td> <i>x</i>\r\n").repeated(2000);
    box.setText(original);
    QVERIFY(box.showTagColours());
    // Waits until the first colouring has reached every line, so that the checks below see only
    // the work of the replacement.
    QTRY_COMPARE(layoutMismatch(box), QString());
    const SearchPattern pattern({QStringLiteral("<td>"), false, false, false});
    // Changes each of the 2000 lines at once, the tag and therefore its colour and length.
    ReplaceAll::run(shown.document, original, pattern, ReplacementTemplate("<b>", pattern, "\r\n"),
                    {0, original.size()});
    // Paints at once, before the event loop can run a step, so what is right in the layouts now
    // comes from the paint alone.
    box.viewport()->repaint();
    const QTextBlock firstOutOfSight = box.cursorForPosition(box.viewport()->rect().bottomLeft()).block().next();
    // Compares the colour at the start of each format only. A line without formats fails as well,
    // because every line in sight holds tags and an uncoloured one would otherwise pass.
    const auto shownRight = [&box](const QTextBlock &block) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            const qint32 pos = box.editorDocument()->toTextPosition(block.position() + range.start);
            if (ColourValue::fromColor(range.format.foreground().color()) != box.colorAt(pos))
                return false;
        }
        return !block.layout()->formats().isEmpty();
    };
    for (QTextBlock block = box.document()->begin(); block != firstOutOfSight; block = block.next())
        QVERIFY2(shownRight(block), qPrintable(block.text()));
    // Polling lets the event loop run, and with it the remaining steps.
    QTRY_COMPARE(layoutMismatch(box), QString());
    const QString replaced = box.text();
    // Both ends of each run are checked against a fresh colouring, the colour at its first
    // character and the weight at its last.
    for (const ColourRun &run : tagRuns(replaced)) {
        QCOMPARE(box.colorAt(run.start), run.colour);
        QCOMPARE(box.boldAt(run.end() - 1), run.bold);
    }
    QCOMPARE(box.colorAt(qint32(replaced.indexOf("cell"))), 0u);
}

void TestRichTextBox::colouringInsideAnUndoStep()
{
    Document document;
    RichTextBox box(&document);
    box.setText("<a>x<b>");
    box.setColourRuns(tagRuns(box.text()));
    box.showColours();
    {
        UndoStep step(&box);
        box.insertText(0, "zz");
        QCOMPARE(box.colorAt(2), navy); // the colouring moved with the insertion
        QCOMPARE(box.colorAt(0), 0u);
        // Sets a colouring while the step is still open; the two edits after it must move these
        // runs as well.
        box.setColourRuns(tagRuns(box.text()));
        box.insertText(9, "<i>");
        // Removes the x between the tags, so the b tag now covers 5 to 7 and the i tag starts at
        // 8.
        box.removeText(5, 1);
        box.showColours(); // waits for the step
    }
    QCOMPARE(box.text(), QString("zz<a><b><i>"));
    QCOMPARE(box.colorAt(2), navy);
    QCOMPARE(box.colorAt(7), navy);
    QCOMPARE(box.colorAt(8), navy); // typed right after a tag: takes its look
    QCOMPARE(box.colorAt(0), 0u);
    box.showColours();
    QCOMPARE(layoutMismatch(box), QString());
    box.undo();
    QCOMPARE(box.text(), QString("<a>x<b>"));
    // The single undo took back all three edits, and the colouring had added no step of its own.
    QVERIFY(!box.document()->isUndoAvailable());
}

// The document's copy of its raw text is the text document's after every
// kind of edit, and is so already when each edit is reported; the edits
// reported, applied to the text reported before, give the text after.
void TestRichTextBox::documentCopyFollowsEveryEdit()
{
    ShownBox shown;
    RichTextBox &box = shown.box;
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Document &document = shown.document;
    // The document hands out its copy in two parts, which make up the whole raw text only when
    // joined in this order.
    const auto copy = [&document] {
        const auto [before, after] = document.rawParts();
        return before.toString() + after.toString();
    };
    QString followed;
    // A failed QCOMPARE inside the handler would leave only the handler, not the test. The first
    // failure is therefore kept here and compared after each round.
    QString failure;
    connect(&document, &Document::edited, this, [&](const TextEdit &edit) {
        const QString now = box.document()->toRawText();
        if (copy() != now && failure.isEmpty())
            failure = QStringLiteral("behind when edited at %1").arg(edit.documentPos);
        // Applies the reported edit to the text followed so far. Positions are those of the raw
        // text, where a break is one character; a wrong position or count makes the two texts part
        // and stays visible in later rounds.
        followed.replace(edit.documentPos, edit.documentRemoved, now.mid(edit.documentPos, edit.documentAdded));
    });
    // A text replaced as a whole is not reported as an edit to apply, so the followed text starts
    // over from the copy.
    connect(&document, &Document::replaced, this, [&] { followed = copy(); });
    const DocumentMarkup markup(document);

    // A fixed seed, so that a failing round comes up again in the next run.
    QRandomGenerator random(20240614);
    // Half comments, an open script tag and a quote can change how text far behind them reads,
    // which a markup followed edit by edit has to notice.
    const QStringList pieces{"a", "ж", "<b>", "\r\n", "\n", "x\ry", QString::fromUtf16(u"\u2029\uFDD0"), " ",
                             "</b>", "<!--", "-->", "<script>", "\"", "&amp;"};
    box.setText("<p>Начало</p>\r\nmiddle\nend");
    for (int round = 0; round < 400; ++round) {
        // The upper bound is exclusive, so the + 1 makes the end of the text reachable.
        box.setSelStart(qint32(random.bounded(box.textLength() + 1)));
        const QString piece = pieces.at(random.bounded(pieces.size()));
        switch (random.bounded(10)) {
        case 0:
            QTest::keyClicks(&box, "ab<");
            break;
        case 1:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(&box, random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 3:
            // Up to five characters are selected, and the key typed next replaces them; with none
            // selected it is a plain insertion.
            box.setSelLength(qint32(random.bounded(6)));
            QTest::keyClicks(&box, "z");
            break;
        case 4:
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
            break;
        case 5:
            QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
            break;
        case 6:
            box.insertText(box.selStart(), piece);
            break;
        case 7: {
            const QString text = box.text();
            const SearchPattern pattern({piece, false, false, false});
            // Keeps an outer step open during the replacement, so its edits are reported while the
            // step has not ended.
            const UndoStep step(&box);
            ReplaceAll::run(document, text, pattern, ReplacementTemplate("Q\r\n", pattern, "\r\n"),
                            {0, text.size()});
            break;
        }
        case 8:
            // Taken in few rounds, since it makes the text 3000 characters longer. The other
            // branch replaces a random stretch from the start with at most 199 characters and so
            // tends to shrink it again.
            if (round % 40 == 8)
                box.setText(box.text() + QString(3000, u'w') + piece);
            else
                box.replaceText(0, qint32(random.bounded(box.textLength() + 1)), QString(random.bounded(200), u'v'));
            break;
        default:
            if (round % 50 == 9) {
                document.beginText(box.text().repeated(2));
                // Each call takes in a further portion and returns true once the text is complete;
                // the small argument makes many steps of it.
                while (!document.textStep(7))
                    ;
                // Typed at once, before anything asked for the markup.
                QTest::keyClicks(&box, "<i");
            } else {
                box.removeText(box.selStart(), qint32(random.bounded(4)));
            }
            break;
        }
        QCOMPARE(failure, QString());
        QCOMPARE(copy(), box.document()->toRawText());
        QCOMPARE(followed, copy());
        // The length is kept apart from the parts handed out, so it is compared on its own.
        QCOMPARE(document.rawLength(), int(copy().size()));
        // The markup followed through the edits reads as the text read afresh.
        MarkupModel fresh;
        fresh.read(TextParts(copy()));
        QCOMPARE(MarkupDump::pieces(markup.model(), copy()), MarkupDump::pieces(fresh, copy()));
    }
}

void TestRichTextBox::documentCopyAfterALargeEdit_data()
{
    // A comma-separated list of what is done after the replacement; an empty one means that the
    // copy is read straight away.
    QTest::addColumn<QString>("then");
    QTest::newRow("read at once") << "";
    QTest::newRow("a key typed") << "key";
    QTest::newRow("undone") << "undo";
    QTest::newRow("undone, then a key") << "undo,key";
    QTest::newRow("a new text") << "text";
    QTest::newRow("a new text in steps") << "steps";
}

// Every match of a long text replaced changes most of it at once; what
// follows, and every way of reading the copy after it, reads the text the
// text document holds.
void TestRichTextBox::documentCopyAfterALargeEdit()
{
    QFETCH(QString, then);
    ShownBox shown;
    RichTextBox &box = shown.box;
    Document &document = shown.document;
    const QString original = QStringLiteral("<td>ж</td>\r\n").repeated(20000);
    box.setText(original);
    const SearchPattern pattern({QStringLiteral("<td>"), false, false, false});
    // The new tag is as long as the old, so the raw length stays 20000 times 11 and a copy left
    // behind would show only in its characters.
    ReplaceAll::run(document, original, pattern, ReplacementTemplate("<TD>", pattern, "\r\n"),
                    {0, original.size()});
    // Skipping empty parts makes the empty row run no step at all.
    for (const QString &step : then.split(',', Qt::SkipEmptyParts)) {
        if (step == "key") {
            box.setSelStart(3);
            QTest::keyClicks(&box, "q");
        } else if (step == "undo") {
            box.undo();
        } else if (step == "text") {
            box.setText(QStringLiteral("<p>new</p>\r\n").repeated(3));
        } else {
            document.beginText(original.left(5000));
            while (!document.textStep(700))
                ;
        }
    }
    // The text document is the reference for every way of reading the copy below.
    const QString raw = box.document()->toRawText();
    QCOMPARE(document.rawLength(), int(raw.size()));
    // The end is exclusive: 2 to 40 gives 38 characters.
    QCOMPARE(document.rawTextBetween(2, 40), raw.mid(2, 38));
    // An end past the text is cut off there, so ten characters asked for give the last five.
    QCOMPARE(document.rawTextBetween(int(raw.size()) - 5, int(raw.size()) + 5), raw.right(5));
    QCOMPARE(document.head(24), box.text().left(24));
    const auto [before, after] = document.rawParts();
    QCOMPARE(before.toString() + after.toString(), raw);
    // Takes raw positions but returns text with its breaks written out, so each separator in the
    // expected string becomes CRLF. The end lies past the text here too.
    QCOMPARE(document.textBetween(int(raw.size()) - 12, int(raw.size()) + 3),
             raw.right(12).replace(QChar::ParagraphSeparator, "\r\n"));
    QCOMPARE(document.text(), box.text());
}

void TestRichTextBox::markupOfANewTextWhileTheLastIsRead_data()
{
    QTest::addColumn<QString>("first");  // how the text before goes in
    QTest::addColumn<QString>("second"); // how the new text goes in
    QTest::addColumn<bool>("typed");     // a key typed at once after it
    QTest::newRow("set, then one in steps") << "set" << "steps" << false;
    QTest::newRow("set, then one set") << "set" << "set" << false;
    QTest::newRow("in part, then one in steps") << "part" << "steps" << false;
    QTest::newRow("in part, then one set, typed") << "part" << "set" << true;
    QTest::newRow("set, then one abandoned") << "set" << "abandoned" << false;
    QTest::newRow("set, then one in steps, typed") << "set" << "steps" << true;
    QTest::newRow("set, then one abandoned, typed") << "set" << "abandoned" << true;
}

// A new text while the markup of the one before is still being read: the
// markup is that of the text that went in, soft breaks and marked
// characters and all.
void TestRichTextBox::markupOfANewTextWhileTheLastIsRead()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, typed);
    ShownBox shown;
    RichTextBox &box = shown.box;
    Document &document = shown.document;
    const DocumentMarkup markup(document);
    // The div tags are never closed, so the markup nests deeper with each of the 40000 lines.
    const QString before = QStringLiteral("<div><p>ж</p>\r\n").repeated(40000);
    if (first == "set") {
        document.setText(before);
    } else {
        document.beginText(before);
        // A single step, so this text is still going in when the next one begins.
        document.textStep(5000);
    }
    // Mixes LF, CRLF and a lone CR with a U+2029 that is text, and has a stretch of 9000
    // characters without any tag.
    const QString after = QStringLiteral("<ul><li>a\n<!-- x -->\r\n").repeated(2000) + QString(9000, u'w')
                          + QStringLiteral("<b>") + QString::fromUtf16(u"\u2029</b>\r<table>");
    if (second == "set") {
        document.setText(after);
    } else {
        document.beginText(after);
        if (second == "abandoned") {
            document.textStep(2000);
            document.abandonText();
        } else {
            while (!document.textStep(3000))
                ;
        }
    }
    if (typed) {
        // In the new text, position 5 lies just behind the opening bracket of the first li tag, so
        // the keys break up a tag right after the text went in.
        box.setSelStart(5);
        QTest::keyClicks(&box, "</");
    }
    // Read from the text document and not from after, because an abandoned text stops after one
    // step.
    const QString raw = box.document()->toRawText();
    MarkupModel fresh;
    fresh.read(TextParts(raw));
    QCOMPARE(MarkupDump::all(markup.model(), raw), MarkupDump::all(fresh, raw));
}

// Q_OBJECT stands in a source file here, so the moc output has to be included below, after the
// class.
TESSARIN_TEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
