/*
 * Checks a case-insensitive text search over a document, first against fixed tables and then
 * against QString::indexOf while the document is edited at random. Positions are those of text(),
 * where a CRLF counts as two characters, so edits convert them to document positions first. In the
 * random test one TextSearch lives through all the edits, so whatever it keeps between calls has
 * to follow the document.
 */
#include "core/document/document.h"
#include "core/search/textsearch.h"
#include "testmain.h"

#include <QRandomGenerator>

class TestTextSearch : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void followsEdits();
};

void TestTextSearch::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected"); // -1: no match

    QTest::newRow("AB ab: first pair") << "AB ab" << "ab" << 0 << 0;
    // The match at 0 lies before the start, so the next one, at 3, is found.
    QTest::newRow("AB ab: second pair") << "AB ab" << "ab" << 1 << 3;
    QTest::newRow("AB ab: none after the last") << "AB ab" << "ab" << 4 << -1;
    // Matches may overlap: "aa" is found at 1 although it also matches at 0.
    QTest::newRow("aaaa: overlapping at 1") << "aaaa" << "aa" << 1 << 1;
    QTest::newRow("aaaa: overlapping at 2") << "aaaa" << "aa" << 2 << 2;
    QTest::newRow("aaaa: too near the end") << "aaaa" << "aa" << 3 << -1;
    QTest::newRow("from the end") << "abc" << "c" << 3 << -1;
    QTest::newRow("from past the end") << "abc" << "c" << 9 << -1;
    QTest::newRow("longer than the text") << "abc" << "abcd" << 0 << -1;
    // At 0 and at 3 two letters match before "b" breaks the run; the match at 6 must not be
    // skipped after that.
    QTest::newRow("partial match falls back") << "aabaabaaab" << "aaab" << 0 << 6;
    QTest::newRow("cyrillic, other case") << "Привет, МИР и мир" << "мир" << 0 << 8;
    // Case is ignored but the letters stay distinct: "Е" at 0 is no "ё", so the match is at 5.
    QTest::newRow("cyrillic yo") << "ЕЛКА ЁЛКА" << "ёлка" << 0 << 5;
    QTest::newRow("mixed scripts") << "<TITLE>Тест</TITLE>" << "</title" << 1 << 11;
    QTest::newRow("long s folds to s") << QString("\u017Fun") << "SUN" << 0 << 0;
    QTest::newRow("no wildcards") << "a.c abc" << "a.c" << 1 << -1;
    // Empty text is found at the start position only while that lies before the end. At the end
    // indexOf would give 3 where this search gives no match; the random test seeks no empty text.
    QTest::newRow("empty text at from") << "abc" << "" << 1 << 1;
    QTest::newRow("empty text at the end") << "abc" << "" << 3 << -1;
    QTest::newRow("empty text, empty document") << "" << "" << 0 << -1;
    // The second "cd" begins at 8: two letters, a break of two, two letters and another break of
    // two.
    QTest::newRow("crlf counts two") << "ab\r\ncd\r\ncd" << "CD" << 5 << 8;
    QTest::newRow("across a crlf") << "ab\r\ncd" << "B\r\nC" << 0 << 1;
    // A search may begin between the halves of a break. From 3 the line feed is found at once,
    // while in the next row the whole break began at 2 and is missed.
    QTest::newRow("from the lf of a crlf") << "ab\r\n\r\nx" << "\n" << 3 << 3;
    QTest::newRow("from the lf, whole break not") << "ab\r\ncd" << "\r\n" << 3 << -1;
    QTest::newRow("cr half of a break") << "ab\r\ncd" << "b\r" << 0 << 1;
    // A break of a lone line feed counts one, so "d" is at 4.
    QTest::newRow("lf document") << "ab\ncd\nCD" << "d\nc" << 0 << 4;
    // A carriage return without a line feed is matched as a character of its own, next to a real
    // CRLF.
    QTest::newRow("lone carriage return") << QString("a\rb\r\nc") << "\rB\r" << 0 << 1;
}

void TestTextSearch::find()
{
    QFETCH(QString, text);
    QFETCH(QString, sought);
    QFETCH(int, from);
    QFETCH(int, expected);
    Document document;
    document.setText(text);
    TextSearch search(&document);
    // No match becomes -1, the value the rows use for it.
    QCOMPARE(search.find(sought, from).value_or(-1), expected);
}

// After every kind of edit the search agrees with a plain search of text().
void TestTextSearch::followsEdits()
{
    Document box;
    box.setText("Начало\r\nmiddle line\r\nКонец");
    TextSearch search(&box);
    // Puts text in place of the text positions from, to.
    const auto replaceOver = [&](qint32 from, qint32 to, const QString &text) {
        // The two kinds of position drift apart after a CRLF, so text positions cannot be passed
        // on as they are.
        box.replaceText(box.toDocumentPosition(from), box.toDocumentPosition(to), text);
    };
    // A fixed seed repeats the same edits on each run, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    // The pieces hold both cases of a letter, whole breaks and a lone carriage return, which can
    // land beside existing breaks.
    const QStringList pieces{"a", "A", "б", "Б", "ab", "\r\n", "x\r\nБ", "aaab", " ", "\r"};
    const QStringList sought{"a", "AB", "б", "\r\n", "\nб", "aab", "ab\r\nx", "xyz"};
    for (int round = 0; round < 400; ++round) {
        const qint32 length = box.textLength();
        // The upper bound is exclusive, so the end of the text can be drawn as well.
        const qint32 pos = qint32(random.bounded(length + 1));
        const QString piece = pieces.at(random.bounded(pieces.size()));
        switch (random.bounded(7)) {
        case 0:
        case 1:
            replaceOver(pos, pos, piece);
            break;
        case 2:
            // Removes up to four characters, cut to what is left: with length 10 and pos 8, a draw
            // of 4 removes 2.
            replaceOver(pos, pos + std::min<qint32>(qint32(random.bounded(5)), length - pos), QString());
            break;
        case 3: // typing over a selection
            replaceOver(pos, std::min<qint32>(pos + qint32(random.bounded(4)), length), piece);
            break;
        case 4:
            box.undo();
            break;
        case 5:
            box.redo();
            break;
        default:
            // Replaces the whole text while the search is alive, unlike the local edits above.
            box.setText(box.text() + "\r\nAB");
            break;
        }
        // Puts a match far behind a long run without one.
        if (round == 200) // a large change
            replaceOver(pos, pos, QString(70000, 'z') + "AB");
        const QString text = box.text();
        for (const QString &s : sought) {
            const int from = int(random.bounded(text.size() + 1));
            // indexOf also gives -1 for no match, so the two results compare directly.
            const qsizetype reference = text.indexOf(s, from, Qt::CaseInsensitive);
            QCOMPARE(search.find(s, from).value_or(-1), int(reference));
        }
    }
}

TESSARIN_TEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
