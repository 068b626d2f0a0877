#include "app/richtextbox.h"
#include "testmain.h"

class TestRichTextBox : public QObject
{
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void textRoundTrip_data();
    void textRoundTrip();
    void insertIsOneUndoStep();
    void colourIsNotAnEdit();
    void colourFollowsTyping();
};

void TestRichTextBox::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    QTest::newRow("crlf: second line") << "ab\r\ncd\r\nef" << 4 << 2 << "cd";
    QTest::newRow("crlf: across a break") << "ab\r\ncd" << 1 << 4 << "b\r\nc";
    QTest::newRow("crlf: last line") << "ab\r\ncd\r\nef" << 8 << 2 << "ef";
    QTest::newRow("lf: second line") << "ab\ncd\nef" << 3 << 2 << "cd";
    QTest::newRow("lf: across a break") << "ab\ncd" << 1 << 3 << "b\nc";
}

void TestRichTextBox::positions()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    RichTextBox box;
    box.setText(text);
    QCOMPARE(box.textLength(), text.size());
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
    QTest::newRow("mixed follows the first: crlf") << "a\r\nb\nc" << "a\r\nb\r\nc";
    QTest::newRow("mixed follows the first: lf") << "a\nb\r\nc" << "a\nb\nc";
    QTest::newRow("lone carriage return kept") << QString("a\rb\nc") << QString("a\rb\nc");
    QTest::newRow("no-break space kept") << QString("a\u00A0b") << QString("a\u00A0b");
    QTest::newRow("nul and controls kept") << QString::fromLatin1("a\0\x01\x1f" "b", 5)
                                           << QString::fromLatin1("a\0\x01\x1f" "b", 5);
}

void TestRichTextBox::textRoundTrip()
{
    QFETCH(QString, text);
    RichTextBox box;
    box.setText(text);
    QTEST(box.text(), "expected");
}

void TestRichTextBox::insertIsOneUndoStep()
{
    RichTextBox box;
    box.setText("start\r\nend");
    box.textCursor().insertText("typed");
    const QString typed = box.text();
    QCOMPARE(box.insertText(7, "one\r\ntwo"), 15);
    QCOMPARE(box.text(), typed.left(7) + "one\r\ntwo" + typed.mid(7));
    box.undo();
    QCOMPARE(box.text(), typed);
    box.redo();
    QCOMPARE(box.text(), typed.left(7) + "one\r\ntwo" + typed.mid(7));
    box.undo();
    box.undo();
    QCOMPARE(box.text(), QString("start\r\nend"));

    // Several insertions in one step undo together.
    {
        UndoStep step(&box);
        box.insertText(0, "A");
        box.insertText(1, "B");
    }
    QCOMPARE(box.text(), QString("ABstart\r\nend"));
    box.undo();
    QCOMPARE(box.text(), QString("start\r\nend"));
}

void TestRichTextBox::colourIsNotAnEdit()
{
    RichTextBox box;
    box.setText("<b>x</b>\r\n<i>");
    box.document()->setModified(false);
    box.setSelStart(10);
    box.setSelLength(3);
    box.setSelColor(0x800000);
    box.setSelBold(true);
    QCOMPARE(box.colorAt(10), 0x800000u);
    QVERIFY(box.boldAt(12));
    QVERIFY(!box.boldAt(9));
    QVERIFY(!box.document()->isModified());
    QVERIFY(!box.document()->isUndoAvailable());
}

void TestRichTextBox::colourFollowsTyping()
{
    RichTextBox box;
    box.setText("ab\r\n<td>cd");
    box.setColourRuns({{4, 4, 0xFF00FF, true}});
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(box.toDocumentPosition(6));
    cursor.insertText("xy");
    QCOMPARE(box.text(), QString("ab\r\n<txyd>cd"));
    QCOMPARE(box.colorAt(6), 0xFF00FFu);
    QCOMPARE(box.colorAt(9), 0xFF00FFu);
    QCOMPARE(box.colorAt(10), 0u);
    QCOMPARE(box.colorAt(3), 0u);
}

TESSARIN_TEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
