#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/linepieces.h"
#include "dialogs/frmsearch.h"
#include "dialogs/gotoline.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>

// A line far longer than the text document lays out at every key is held in
// pieces; the user sees one line, and the file gets it back as it was.

namespace {

// A minified page on one line, each item told apart by its number.
QString oneLinePage(int items)
{
    QString page = QStringLiteral("<html><head><title>Страница</title></head><body>");
    for (int k = 0; k < items; ++k)
        page += QStringLiteral("<p class=\"x\">Пункт %1</p>").arg(k, 4, 10, QLatin1Char('0'));
    return page + QStringLiteral("</body></html>");
}

} // namespace

class TestLongLines : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }
    void saveGivesEveryByteBack_data();
    void saveGivesEveryByteBack();
    void keysAtASoftBreak_data();
    void keysAtASoftBreak();
    void copyAndFindAcrossASoftBreak();
    void piecesFollowEdits();
    void paletteInsertionsGrowALine();
    void oneLineForTheUser();

private:
    void openFile(const QString &name);
    // By keys: Down until the caret is in the second piece, then Home.
    void toSecondPieceStart();
    // Where the first soft break is: its text document position and text() position.
    std::pair<int, qint32> firstSoftBreak() const;
    // Every block fits, and neighbouring pieces of a line fit together.
    void verifyPieces() const;
    const Document *document() const { return form_->document(); }
};

void TestLongLines::openFile(const QString &name)
{
    driver_->chooseFile(path(name));
    form_->findChild<QPushButton *>("Command3")->click();
    QCOMPARE(document()->Pathik(), path(name));
    QVERIFY(activate(form_.get()));
}

void TestLongLines::toSecondPieceStart()
{
    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    while (box()->textCursor().blockNumber() == 0 && windowTakesKeys(box()))
        pressKey(box(), Qt::Key_Down);
    pressKey(box(), Qt::Key_Home);
}

std::pair<int, qint32> TestLongLines::firstSoftBreak() const
{
    const QTextBlock first = box()->document()->firstBlock();
    const int breakPos = first.length() - 1;
    return {breakPos, document()->toTextPosition(breakPos)};
}

void TestLongLines::verifyPieces() const
{
    int previous = -1;
    for (QTextBlock block = box()->document()->firstBlock(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        QVERIFY2(LinePieces::fit(length), qPrintable(QString::number(length)));
        if (previous >= 0 && document()->isSoftBreak(block.position() - 1))
            QVERIFY2(LinePieces::fitTogether(previous, length), qPrintable(QString::number(previous + length)));
        previous = length;
    }
}

void TestLongLines::saveGivesEveryByteBack_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("windows-1251, cr lf") << "\r\n" << false;
    QTest::newRow("utf-8, lf") << "\n" << true;
}

// Open, type at the line's start and end, save, open again.
void TestLongLines::saveGivesEveryByteBack()
{
    QFETCH(QString, lineBreak);
    QFETCH(bool, utf8);
    const auto encoded = [utf8](const QString &text) { return utf8 ? text.toUtf8() : windows1251(text); };
    const QString page = oneLinePage(1000) + lineBreak + QStringLiteral("<p>Ещё</p>") + lineBreak;
    writeAll(path("page.html"), encoded(page));
    openFile("page.html");
    QCOMPARE(box()->text(), page);
    QVERIFY(box()->document()->blockCount() > 4); // the long line is in pieces

    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    typeText(box(), "<!-- начало -->");
    // The end of the line's last row.
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    pressKey(box(), Qt::Key_Up);
    pressKey(box(), Qt::Key_Up);
    pressKey(box(), Qt::Key_End);
    typeText(box(), "конец");
    const QString typed = "<!-- начало -->" + oneLinePage(1000) + "конец" + lineBreak + "<p>Ещё</p>" + lineBreak;
    QCOMPARE(box()->text(), typed);
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(path("page.html")), encoded(typed));

    box()->document()->setModified(false);
    openFile("page.html");
    QCOMPARE(box()->text(), typed);
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(path("page.html")), encoded(typed));
}

void TestLongLines::keysAtASoftBreak_data()
{
    QTest::addColumn<bool>("atPieceStart"); // else at the end of the piece before
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("changeAt"); // from the break's text() position
    QTest::addColumn<int>("removed");
    QTest::newRow("right passes the next character") << false << QKeyCombination(Qt::Key_Right) << "X" << 1 << 0;
    QTest::newRow("left passes the character before") << true << QKeyCombination(Qt::Key_Left) << "X" << -1 << 0;
    QTest::newRow("backspace deletes the character before") << true << QKeyCombination(Qt::Key_Backspace) << ""
                                                            << -1 << 1;
    QTest::newRow("delete deletes the next character") << false << QKeyCombination(Qt::Key_Delete) << "" << 0 << 1;
    QTest::newRow("typed at the end of a piece") << false << QKeyCombination() << "X" << 0 << 0;
    QTest::newRow("typed at the start of a piece") << true << QKeyCombination() << "X" << 0 << 0;
    QTest::newRow("enter at the start of a piece") << true << QKeyCombination(Qt::Key_Return) << "" << 0 << 0;
}

void TestLongLines::keysAtASoftBreak()
{
    QFETCH(bool, atPieceStart);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, typed);
    QFETCH(int, changeAt);
    QFETCH(int, removed);
    // The keys alone: a key in a tag's name renames no end tag here.
    if (QAction *closing = form_->findChild<QAction *>("mnuCloseTags"); closing->isChecked())
        closing->trigger();
    const QString page = oneLinePage(400) + "\n";
    writeAll(path("page.html"), windows1251(page));
    openFile("page.html");
    const auto [breakPos, textPos] = firstSoftBreak();
    // The piece after the break starts a row of its own, as a wrapped line's
    // row does: Home and End go to the ends of the piece's rows.
    toSecondPieceStart();
    QCOMPARE(box()->textCursor().position(), breakPos + 1);
    if (!atPieceStart) {
        pressKey(box(), Qt::Key_Left);
        QCOMPARE(box()->selStart(), textPos - 1);
        pressKey(box(), Qt::Key_End);
        QCOMPARE(box()->textCursor().position(), breakPos);
    }
    if (key.key() != Qt::Key_unknown)
        pressKey(box(), key);
    typeText(box(), typed);

    QString expected = page;
    expected.replace(textPos + changeAt, removed, typed);
    if (key.key() == Qt::Key_Return)
        expected.insert(textPos, "\n");
    QCOMPARE(box()->text(), expected);
    verifyPieces();
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), page);
    pressKey(box(), Qt::CTRL | Qt::Key_Y);
    QCOMPARE(box()->text(), expected);
}

// What is copied and found holds no soft break.
void TestLongLines::copyAndFindAcrossASoftBreak()
{
    const QString page = oneLinePage(400) + "\r\n";
    writeAll(path("page.html"), windows1251(page));
    openFile("page.html");
    const qint32 textPos = firstSoftBreak().second;
    const QString across = page.mid(textPos - 10, 20);
    QCOMPARE(page.count(across), 1);

    QVERIFY(placeCaret(box(), textPos - 10, 20));
    pressKey(box(), Qt::CTRL | Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), across);

    pressKey(form_.get(), Qt::CTRL | Qt::Key_Home);
    pressKey(form_.get(), Qt::CTRL | Qt::Key_F);
    auto *find = form_->findChild<frmSearch *>();
    QVERIFY(find && becomesActive(find));
    typeText(find, across);
    find->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(box()->selStart(), textPos - 10);
    QCOMPARE(box()->selLength(), 20);
    find->close();
}

// Text pasted or typed into a piece is cut into pieces again, pieces that
// shrink are joined, and undo brings back the pieces with the text.
void TestLongLines::piecesFollowEdits()
{
    const QString page = oneLinePage(300) + "\n";
    writeAll(path("page.html"), windows1251(page));
    openFile("page.html");
    QGuiApplication::clipboard()->setText(oneLinePage(500));
    toSecondPieceStart();
    const qint32 middle = box()->selStart();
    pressKey(box(), Qt::CTRL | Qt::Key_V);
    QString expected = page;
    expected.insert(middle, oneLinePage(500));
    QCOMPARE(box()->text(), expected);
    verifyPieces();

    const int blocksBefore = box()->document()->blockCount();
    typeText(box(), QString(LinePieces::longest, u'a'));
    expected.insert(middle + oneLinePage(500).size(), QString(LinePieces::longest, u'a'));
    QCOMPARE(box()->text(), expected);
    verifyPieces();
    QVERIFY(box()->document()->blockCount() > blocksBefore);

    // Most of the line selected and deleted: what is left is joined.
    QVERIFY(placeCaret(box(), 100));
    pressKey(box(), Qt::CTRL | Qt::SHIFT | Qt::Key_End);
    pressKey(box(), Qt::SHIFT | Qt::Key_Up);
    pressKey(box(), Qt::SHIFT | Qt::Key_End);
    pressKey(box(), Qt::Key_Delete);
    QCOMPARE(box()->text(), expected.left(100) + "\n");
    QCOMPARE(box()->document()->blockCount(), 2);

    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), expected);
    verifyPieces();
}

// A palette button pressed again and again in the middle of a line of a file
// that held no marks: the line grows past the longest piece and is cut, and
// the text gains nothing else.
void TestLongLines::paletteInsertionsGrowALine()
{
    const QString page = "<p>" + QString(LinePieces::longest - 40, u'a') + "</p>\n";
    writeAll(path("page.html"), windows1251(page));
    openFile("page.html");
    auto *bold = form_->findChild<QPushButton *>("Command6(5)");
    constexpr qint32 middle = 1500;
    QVERIFY(placeCaret(box(), middle));
    bold->click();
    const qint32 added = box()->textLength() - qint32(page.size());
    QVERIFY(added > 0);
    const QString piece = box()->text().mid(middle, added);
    QString expected = page;
    expected.insert(middle, piece);
    QCOMPARE(box()->text(), expected);
    for (int k = 1; k < 20; ++k) {
        QVERIFY(placeCaret(box(), middle));
        bold->click();
        expected.insert(middle, piece);
        const QString t = box()->text(); int d = 0; while (d < t.size() && d < expected.size() && t[d] == expected[d]) ++d;
        if (t != expected) qDebug() << "k" << k << "diff at" << d << t.mid(d - 10, 30) << "|" << expected.mid(d - 10, 30) << t.size() << expected.size() << box()->document()->blockCount();
        QCOMPARE(box()->text(), expected);
    }
    verifyPieces();
}

// A file of one long line has one line in the gutter, Go to line and the
// status bar.
void TestLongLines::oneLineForTheUser()
{
    const QString page = oneLinePage(400);
    writeAll(path("page.html"), windows1251(page));
    openFile("page.html");
    QCOMPARE(document()->lineCount(), 1);
    int last = 0;
    driver_->next<GoToLine>([&](GoToLine *dialog) {
        last = dialog->findChild<QSpinBox *>("lineNumber")->maximum();
        dialog->reject();
    });
    pressKey(form_.get(), Qt::CTRL | Qt::Key_G);
    QTRY_VERIFY(driver_->done());
    QCOMPARE(last, 1);
    QVERIFY(activate(form_.get()));
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    const auto *caret = form_->statusBar()->findChild<QLabel *>("caretPosition");
    QCOMPARE(caret->text(), QString("Строка 1, столбец %1").arg(page.size() + 1));
}

TESSARIN_TEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
