/*
 * Tests searching and replacing in a text: finding forwards and backwards, reporting a wrong
 * expression, replacing all matches in a document, following a document's edits and keeping past
 * searches. The table tests build a SearchPattern from each row, pass it to TextFinder or
 * ReplaceAll, and compare offsets or whole texts. Offsets count UTF-16 units, so a CR LF takes
 * two. The replace test goes on through undo and redo, since a run has to leave the document's
 * history usable. The last two tests have no tables: one makes random edits and compares after
 * each, the other stores its list in QSettings.
 */
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/search/replaceall.h"
#include "core/search/searchhistory.h"
#include "core/search/searchsubject.h"
#include "core/search/textfinder.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QSettings>

namespace {

// "c" match case, "w" whole word, "r" regular expression.
SearchOptions optionsOf(const QString &sought, const QString &flags)
{
    // The letters may stand in any order and together: "rw" asks for a regular expression held to
    // whole words, and an empty string for plain text with case ignored.
    return {sought, flags.contains('c'), flags.contains('w'), flags.contains('r')};
}

TextRange rangeOf(const QList<int> &scope, qsizetype length)
{
    // A scope is either empty or two numbers, as both are read here. The end is left out: {2, 6}
    // covers offsets 2 to 5.
    return scope.isEmpty() ? TextRange{0, length} : TextRange{scope[0], scope[1]};
}

} // namespace

// Qt Test calls a _data slot first, then runs the slot of the same name once per row. A column and
// its QFETCH must agree in name and type, or the row fails.
class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void invalidExpression_data();
    void invalidExpression();
    void replaceAll_data();
    void replaceAll();
    void subjectFollowsEdits();
    void history();
};

void TestSearch::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QList<int>>("scope"); // begin, end; empty: the whole text
    QTest::addColumn<QString>("op");       // next, next skip (an empty match at from was found last), previous
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("start"); // -1: nothing found
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("wrapped");

    const QList<int> all;
    // Case.
    QTest::newRow("case ignored, Cyrillic") << "Мир мир" << "мИР"
        << "" << all << "next" << 1 << 4 << 3 << false;
    // The search starts at 1, past the only match with this case at 0, so the match is reached by
    // going round and wrapped is true.
    QTest::newRow("case kept") << "Мир мир" << "Мир" << "c" << all << "next" << 1 << 0 << 3 << true;
    QTest::newRow("case kept, no match") << "МИР" << "мир"
        << "c" << all << "next" << 0 << -1 << 0 << false;
    QTest::newRow("yo is not ye") << "ЕЛКА ЁЛКА" << "ёлка"
        << "" << all << "next" << 0 << 5 << 4 << false;
    // Whole word.
    QTest::newRow("whole word at the start of the text") << "кот котик" << "кот"
        << "w" << all << "next" << 0 << 0 << 3 << false;
    QTest::newRow("whole word at the end of the text") << "котик кот" << "кот"
        << "w" << all << "next" << 0 << 6 << 3 << false;
    QTest::newRow("whole word, Cyrillic letter after") << "котик" << "кот"
        << "w" << all << "next" << 0 << -1 << 0 << false;
    QTest::newRow("whole word, Cyrillic letter before") << "скот кот" << "кот"
        << "w" << all << "next" << 0 << 5 << 3 << false;
    // The Cyrillic letter after the first "cat" counts as part of the word, so offset 0 is refused
    // and the second word at 5 is found.
    QTest::newRow("whole word, Latin word before a Cyrillic letter") << "catя cat" << "cat"
        << "w" << all << "next" << 0 << 5 << 3 << false;
    QTest::newRow("whole word, a digit joins the word") << "cat1 cat" << "cat"
        << "w" << all << "next" << 0 << 5 << 3 << false;
    QTest::newRow("whole word between tags") << "<b>кот</b>" << "кот"
        << "w" << all << "next" << 0 << 3 << 3 << false;
    QTest::newRow("whole word around alternatives") << "кошки кошка" << "кот|кошка"
        << "rw" << all << "next" << 0 << 6 << 5 << false;
    // Regular expressions.
    QTest::newRow("plain text is literal") << "abc a.c" << "a.c"
        << "" << all << "next" << 0 << 4 << 3 << false;
    QTest::newRow("regex with a capture") << "x <td>1</td>" << "<(\\w+)>"
        << "r" << all << "next" << 0 << 2 << 4 << false;
    QTest::newRow("regex, word class holds Cyrillic, any case") << "ПРИВЕТ" << "при\\w+"
        << "r" << all << "next" << 0 << 0 << 6 << false;
    // In "ab\r\ncd" the offsets are a 0, b 1, CR 2, LF 3, c 4. The line ends before the CR, so
    // "b$" matches at 1 with length 1.
    QTest::newRow("regex, $ before CR LF") << "ab\r\ncd" << "b$"
        << "r" << all << "next" << 0 << 1 << 1 << false;
    QTest::newRow("regex, ^ after CR LF") << "ab\r\ncd" << "^c"
        << "r" << all << "next" << 0 << 4 << 1 << false;
    // Either half of the pair in an expression yields both characters: "\n" gives start 2 and
    // length 2, and "b\r" in the next row gives length 3. A match that took one half would let a
    // replacement split the pair.
    QTest::newRow("regex, \\n takes the whole CR LF") << "ab\r\ncd" << "\\n"
        << "r" << all << "next" << 0 << 2 << 2 << false;
    QTest::newRow("regex, \\r takes the whole CR LF") << "ab\r\ncd" << "b\\r"
        << "r" << all << "next" << 0 << 1 << 3 << false;
    QTest::newRow("regex, dot stops at a line break") << "ab\r\ncd" << "b.c"
        << "r" << all << "next" << 0 << -1 << 0 << false;
    QTest::newRow("regex across a line break") << "ab\r\ncd" << "b\\r\\nc"
        << "r" << all << "next" << 0 << 1 << 4 << false;
    // Empty matches.
    QTest::newRow("empty match at from") << "ab\r\ncd" << "^"
        << "r" << all << "next" << 0 << 0 << 0 << false;
    QTest::newRow("empty match found last time is passed") << "ab\r\ncd" << "^"
        << "r" << all << "next skip" << 0 << 4 << 0 << false;
    // The match at 2 was found last time and is passed, but going round leads back to it, as the
    // text has no other line end. It is reported again, with wrapped true.
    QTest::newRow("empty match at the end, then round") << "ab" << "$"
        << "r" << all << "next skip" << 2 << 2 << 0 << true;
    // The lookbehind holds at offset 2, between CR and LF. The expected start is 1, in front of
    // the pair, so that an insertion there could not part them.
    QTest::newRow("empty match never between CR and LF") << "a\r\nb" << "(?<=\\r)"
        << "r" << all << "next" << 0 << 1 << 0 << false;
    // Inside a selection.
    QTest::newRow("inside a selection") << "ab ab ab" << "ab"
        << "" << QList<int>{2, 6} << "next" << 2 << 3 << 2 << false;
    // The sought text lies at offsets 1 to 3, and the scope ends before 3. A match has to fit into
    // the scope whole.
    QTest::newRow("inside a selection, a match over its end does not count") << "ab ab ab" << "b a"
        << "" << QList<int>{0, 3} << "next" << 0 << -1 << 0 << false;
    // Matches stand at 0, 3, 6 and 9. From 7, the one at 9 is outside the scope of 3 to 8, so the
    // search goes round to 3, not to 0.
    QTest::newRow("inside a selection, round to its start") << "ab ab ab ab" << "ab"
        << "" << QList<int>{3, 8} << "next" << 7 << 3 << 2 << true;
    // The scope starts in the middle of a word. The letter before it still counts for the word's
    // edge, so the selected part is no whole word.
    QTest::newRow("inside a selection, whole word sees beyond it") << "котик" << "тик"
        << "w" << QList<int>{2, 5} << "next" << 2 << -1 << 0 << false;
    // Going round.
    QTest::newRow("round to the start") << "ab cd ab" << "ab"
        << "" << all << "next" << 7 << 0 << 2 << true;
    QTest::newRow("the only match, again after going round") << "xx ab" << "ab"
        << "" << all << "next" << 5 << 3 << 2 << true;
    // The match starting at 6, where the search begins, does not count as previous; the one at 3
    // does.
    QTest::newRow("previous") << "ab ab ab" << "ab" << "" << all << "previous" << 6 << 3 << 2 << false;
    QTest::newRow("previous, round to the end") << "ab ab ab" << "ab"
        << "" << all << "previous" << 0 << 6 << 2 << true;
    QTest::newRow("previous inside a selection, round") << "ab ab ab" << "ab"
        << "" << QList<int>{2, 8} << "previous" << 3 << 6 << 2 << true;
    // The text is 20004 long and its match is at the very start, so a backward search must not
    // give up after some nearer stretch.
    QTest::newRow("previous far back") << "ab" + QString(20000, 'x') + "cd" << "ab"
        << "" << all << "previous" << 20004 << 0 << 2 << false;
    QTest::newRow("previous, empty match") << "a\r\nb" << "^"
        << "r" << all << "previous" << 4 << 3 << 0 << false;
    // Nothing.
    QTest::newRow("no match") << "abc" << "x" << "" << all << "next" << 0 << -1 << 0 << false;
    // An empty expression would match at every offset, so it is taken as nothing to search for.
    QTest::newRow("an empty text finds nothing") << "abc" << ""
        << "r" << all << "next" << 0 << -1 << 0 << false;
}

void TestSearch::find()
{
    QFETCH(QString, text);
    QFETCH(QString, sought);
    QFETCH(QString, flags);
    QFETCH(QList<int>, scope);
    QFETCH(QString, op);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, wrapped);
    const SearchPattern pattern(optionsOf(sought, flags));
    const TextFinder finder(pattern, text, rangeOf(scope, text.size()));
    // Only "next skip" passes true, telling the finder to step over an empty match at from.
    // Without that, repeating a search for "^" would stay on the same line start.
    const std::optional<FoundMatch> found = op == "previous" ? finder.previous(from)
                                                             : finder.next(from, op == "next skip");
    QCOMPARE(found ? int(found->match.start) : -1, start);
    // Rows that expect nothing have start -1 and stop counting here; their length and wrapped
    // columns are only fillers.
    if (found) {
        QCOMPARE(int(found->match.length), length);
        QCOMPARE(found->wrapped, wrapped);
    }
}

// Positions count from 1, which leaves 0 to mean no error. In "*a" the first character is wrong,
// giving 1; in "a(b" the missing parenthesis is noticed after the third, giving 4.
void TestSearch::invalidExpression_data()
{
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("position");
    QTest::newRow("missing parenthesis") << "a(b" << "r" << 4;
    QTest::newRow("nothing to repeat") << "*a" << "r" << 1;
    QTest::newRow("numbers out of order") << "a{2,1}" << "r" << 6;
    QTest::newRow("position in the text, not in the whole-word frame") << "a(b" << "rw" << 4;
    QTest::newRow("plain text is never wrong") << "a(b" << "w" << 0;
}

void TestSearch::invalidExpression()
{
    QFETCH(QString, sought);
    QFETCH(QString, flags);
    QFETCH(int, position);
    const SearchPattern pattern(optionsOf(sought, flags));
    QCOMPARE(int(pattern.errorPosition()), position);
    QCOMPARE(pattern.isUsable(), position == 0);
    if (position > 0) {
        // Only the beginning is compared: the prefix and the position are fixed here, and the
        // wording that follows them is left open.
        QVERIFY2(pattern.errorText().startsWith(QStringLiteral("Ошибка в выражении, позиция %1: ").arg(position)),
                 qPrintable(pattern.errorText()));
        // The text holds "a(b" and "*a" literally, so a wrong expression that fell back to a plain
        // search would find something.
        QVERIFY(!pattern.find(QStringLiteral("a(b *a"), 0, 6));
    } else {
        QVERIFY(pattern.errorText().isEmpty());
    }
}

void TestSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QList<int>>("scope");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    const QList<int> all;
    QTest::newRow("every match") << "a-b-c" << "-" << "" << "+" << all << "a+b+c" << 2;
    QTest::newRow("Cyrillic, case ignored") << "Кот и КОТ" << "кот"
        << "" << "пёс" << all << "пёс и пёс" << 2;
    QTest::newRow("case kept") << "Кот и кот" << "кот" << "c" << "пёс" << all << "Кот и пёс" << 1;
    QTest::newRow("whole words") << "кот котик скот кот" << "кот"
        << "w" << "пёс" << all << "пёс котик скот пёс" << 2;
    // The group is empty in the opening tag and "/" in the closing one, so the same replacement
    // gives "<th>" and "</th>", two matches.
    QTest::newRow("capture \\1") << "<td>x</td>" << "<(/?)td>"
        << "r" << "<\\1th>" << all << "<th>x</th>" << 2;
    QTest::newRow("captures $2 $1") << "Иванов Пётр" << "(\\w+) (\\w+)"
        << "r" << "$2 $1" << all << "Пётр Иванов" << 1;
    QTest::newRow("named captures") << "2024-06" << "(?<y>\\d+)-(?<m>\\d+)"
        << "r" << "${m}.${y}" << all << "06.2024" << 1;
    QTest::newRow("$$ and \\\\") << "a" << "a" << "r" << "$$\\\\" << all << "$\\" << 1;
    QTest::newRow("a group that is not there is empty") << "ab" << "(a)"
        << "r" << "\\5" << all << "b" << 1;
    // Without "r" the four characters $, 1, backslash and n go into the text as they are.
    QTest::newRow("plain replacement is literal") << "a" << "a" << "" << "$1\\n" << all << "$1\\n" << 1;
    // The text has no line break to copy, and the expected result shows CR LF as the document's
    // break in that case. The next row gets LF from its text.
    QTest::newRow("\\n is the document's line break") << "a,b" << ","
        << "r" << "\\n" << all << "a\r\nb" << 1;
    QTest::newRow("\\n in an LF document") << "x\ny,z" << "," << "r" << "\\n" << all << "x\ny\nz" << 1;
    QTest::newRow("\\t") << "a b" << " " << "r" << "\\t" << all << "a\tb" << 1;
    QTest::newRow("line breaks removed, no CR left") << "a\r\nb\r\nc" << "\\n"
        << "r" << "" << all << "abc" << 2;
    QTest::newRow("a CR removed takes its LF") << "a\r\nb" << "\\r" << "r" << "" << all << "ab" << 1;
    QTest::newRow("whole match with its line break") << "a\r\nb" << "a\\r"
        << "r" << "[$&]" << all << "[a\r\n]b" << 1;
    QTest::newRow("a match over lines") << "a\r\nb c\r\nd\r\ne" << "c\\r\\nd"
        << "r" << "Z" << all << "a\r\nb Z\r\ne" << 1;
    // Lines start at 0 and 3. Offset 6, after the last CR LF, is the end of the text and gets no
    // "> ", hence two matches.
    QTest::newRow("empty matches at line starts") << "a\r\nb\r\n" << "^"
        << "r" << "> " << all << "> a\r\n> b\r\n" << 2;
    // No x is there, so the expression matches empty at 0, 1 and 2. After each one the search has
    // to move on by a character, or it would never end.
    QTest::newRow("empty matches move on") << "ab" << "x*" << "r" << "-" << all << "-a-b-" << 3;
    QTest::newRow("$ before each CR LF") << "a\r\nb" << "$" << "r" << ";" << all << "a;\r\nb;" << 2;
    QTest::newRow("every line") << "x\r\nx\r\nx" << "x" << "" << "yy" << all << "yy\r\nyy\r\nyy" << 3;
    QTest::newRow("inside a selection") << "ab ab ab" << "ab"
        << "" << "X" << QList<int>{2, 6} << "ab X ab" << 1;
    QTest::newRow("inside a selection on several lines") << "ab\r\nab\r\nab" << "ab"
        << "" << "X" << QList<int>{4, 10} << "ab\r\nX\r\nX" << 2;
    QTest::newRow("a lone CR stays") << "a\rb-c" << "-" << "" << "+" << all << "a\rb+c" << 1;
    QTest::newRow("matches before lone LFs in a CR LF file") << "a\r\nb-\nc-\r\nd-\n" << "-" << ""
        << "+" << all << "a\r\nb+\nc+\r\nd+\n" << 3;
    QTest::newRow("matches after a lone CR in a CR LF file") << "x\r\nx-\ry-\r\nz-" << "-" << ""
        << "+" << all << "x\r\nx+\ry+\r\nz+" << 3;
    QTest::newRow("matches after CR LF lines in an LF file") << "a\nb-\r\nc-\nd-" << "-" << ""
        << "+" << all << "a\nb+\r\nc+\nd+" << 3;
    // The match runs from 1 to the end over an LF, a CR LF and a lone CR. Putting it back through
    // $& must keep all three kinds as they were.
    QTest::newRow("a match over lines keeps their breaks") << "a-\nb\r\nc\rd-" << "-[^+]*-" << "r"
        << "[$&]" << all << "a[-\nb\r\nc\rd-]" << 1;
    // QTextDocument uses U+2029 to part its blocks and U+FDD0 and U+FDD1 as frame marks, so these
    // characters are easily lost when a line is written anew.
    QTest::newRow("characters the text document cannot hold, on a rewritten line")
        << QStringLiteral(u"a\u2029b\uFDD0-\uFDD1") << "-" << "" << "+" << all << QStringLiteral(u"a\u2029b\uFDD0+\uFDD1") << 1;
    QTest::newRow("a replacement of such characters") << "a-b" << "-" << ""
        << QStringLiteral(u"\u2029\uFDD0") << all << QStringLiteral(u"a\u2029\uFDD0b") << 1;
    QTest::newRow("no match changes nothing") << "abc" << "x" << "" << "y" << all << "abc" << 0;
}

// The text afterwards, one undo step that gives back the old file byte for
// byte, and a redo.
void TestSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, sought);
    QFETCH(QString, flags);
    QFETCH(QString, replacement);
    QFETCH(QList<int>, scope);
    QFETCH(QString, expected);
    QFETCH(int, count);
    Document document;
    document.setText(text);
    // Encoded with the document's format, so that the comparison after undo covers the line breaks
    // and the encoding as well as the characters.
    const QByteArray bytesBefore = DocumentCodec::encode(document.text(), document.format());
    SearchSubject subject(&document);
    // A view owns no characters, so it serves only until the document changes. After the run the
    // text is asked for anew through subject.
    const QStringView subjectText = subject.text();
    QCOMPARE(subjectText, text);

    const SearchPattern pattern(optionsOf(sought, flags));
    const ReplacementTemplate replace(replacement, pattern, document.lineBreakText());
    const ReplaceAll::Result result = ReplaceAll::run(document, subjectText, pattern, replace,
                                                      rangeOf(scope, text.size()));
    QCOMPARE(document.text(), expected);
    QCOMPARE(int(result.count), count);
    // The change is signed: removing both breaks from "a\r\nb\r\nc" takes the length from 7 to 3,
    // which is -4.
    QCOMPARE(int(result.lengthChange), int(expected.size() - text.size()));
    QCOMPARE(subject.text(), expected);
    // With no match there must be no undo step at all. This relies on setText leaving none behind
    // either.
    QCOMPARE(document.isUndoAvailable(), count > 0);
    if (count == 0)
        return;
    document.undo();
    QCOMPARE(DocumentCodec::encode(document.text(), document.format()), bytesBefore);
    // Nothing is left to undo after a single undo, which proves that the whole run went in as one
    // step.
    QVERIFY(!document.isUndoAvailable());
    document.redo();
    QCOMPARE(document.text(), expected);
}

// After every kind of edit the text to search is the document's text.
void TestSearch::subjectFollowsEdits()
{
    Document document;
    document.setText("Начало\r\nmiddle\r\nКонец");
    SearchSubject subject(&document);
    // A fixed seed repeats the same edits on each run, so a failure can be repeated too.
    QRandomGenerator random(20240612);
    // A lone CR may land before an LF and form a pair, and other pieces may split one. The emoji
    // takes two units, so a removal can cut it in half.
    const QStringList pieces{"a", "б", "\r\n", "x\r\nБ", " ", "\r", QString::fromUtf16(u"\U0001F600")};
    for (int round = 0; round < 300; ++round) {
        const int length = document.rawLength();
        // bounded leaves out its upper limit; the + 1 lets pos equal length, so pieces are also
        // added at the very end.
        const int pos = int(random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0:
        case 1:
            document.replaceText(pos, pos, pieces.at(random.bounded(pieces.size())));
            break;
        case 2:
            document.replaceText(pos, std::min(length, pos + int(random.bounded(4))), QString());
            break;
        case 3:
            document.undo();
            break;
        default:
            document.redo();
            break;
        }
        if (round == 150)
            document.setText(document.text() + "\nLF from here on");
        QString expected = document.text();
        // A half of an emoji cut by a removal reads as U+FFFD.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QChar c = expected[i];
            // A whole pair is stepped over at once. Otherwise its low half would be met alone on
            // the next turn and replaced.
            if (c.isHighSurrogate() && i + 1 < expected.size() && expected[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                expected[i] = QChar::ReplacementCharacter;
        }
        QCOMPARE(subject.text(), expected);
    }
}

void TestSearch::history()
{
    // Cleared before the setting is made, so that the check for an empty list does not depend on
    // an earlier run.
    QSettings().remove("test/history");
    Setting<QStringList> list("test/history", {});
    SearchHistory history(list);
    QVERIFY(history.texts().isEmpty());
    for (int k = 1; k <= 12; ++k)
        history.remember(QString("текст %1").arg(k));
    history.remember("текст 5");
    // An empty text is not remembered: if it were, it would stand first in place of "текст 5".
    history.remember(QString());
    // A second setting with the same key shows that the list was stored, not just held by the
    // first object.
    Setting<QStringList> keptList("test/history", {});
    const QStringList texts = SearchHistory(keptList).texts();
    QCOMPARE(texts.size(), SearchHistory::kept);
    QCOMPARE(texts.first(), QString("текст 5"));
    QCOMPARE(texts.at(1), QString("текст 12"));
    QCOMPARE(texts.count("текст 5"), 1);
    QVERIFY(!texts.contains("текст 2"));
}

TESSARIN_TEST_MAIN(TestSearch)
#include "tst_search.moc"
