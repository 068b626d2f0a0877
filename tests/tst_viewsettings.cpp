/*
 * Checks the View menu on a shown form: line numbers, the shaded caret line, word wrap, the
 * fixed-width font and zoom. Each test builds a ShownForm, triggers entries by object name or
 * sends keys and wheel turns, and then measures the editor itself: widget geometry, caret
 * rectangles, font and marks. The choices live in QSettings, which init() clears, so a test starts
 * from the defaults and choicesRemembered() can pass choices from one window to the next.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/layout/mainlayout.h"
#include "core/layout/twips.h"
#include "editor/richtextbox.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QWheelEvent>

#include <memory>

namespace {

// A form on the screen and active, so that key presses reach it and its geometry is real. The
// member form has to stay declared before box, which is initialised from it.
struct ShownForm {
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    QAction *entry(const char *name) const { return form.findChild<QAction *>(name); }
    QWidget *gutter() const { return box->findChild<QWidget *>("lineNumberArea"); }
    // Where the text of a line begins, in the surface's coordinates.
    int textLeft() const
    {
        const QTextCursor start(box->document()->firstBlock());
        // cursorRect() answers in the viewport's coordinates, and the viewport itself moves when
        // the gutter takes room. Mapped to the box, the result can be compared with the gutter's
        // geometry.
        return box->viewport()->mapTo(box, box->cursorRect(start).topLeft()).x();
    }
    int pointSize() const { return box->font().pointSize(); }
    // Whether lines of as many narrow, wide and Cyrillic letters end in one
    // column, as they do in a fixed-width font.
    bool columnsLineUp() const
    {
        // Replaces the text of the box. Four letters stand in each line, so the caret at the line
        // ends has one x only if the letters are equally wide.
        box->setText(QStringLiteral("iiii\r\nWWWW\r\nшшЖЖ"));
        QList<int> ends;
        for (QTextBlock line = box->document()->firstBlock(); line.isValid(); line = line.next()) {
            QTextCursor end(line);
            end.movePosition(QTextCursor::EndOfBlock);
            ends << box->cursorRect(end).x();
        }
        return ends.count(ends.first()) == ends.size();
    }

    Form1 form;
    RichTextBox *box = form.richTextBox();
};

// Rows of the gutter's picture that hold anything but its background.
QList<int> inkedRows(QWidget *gutter)
{
    // The top left pixel is taken for the background, so no digit may reach it. Rows come in
    // rising order, each once, so first() and last() are the top and bottom edges of the numbers.
    // They are rows of the image, which match widget coordinates at a device pixel ratio of 1.
    const QImage image = gutter->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

QString lines(int count)
{
    QStringList text;
    for (int k = 1; k <= count; ++k)
        text << QStringLiteral("line %1").arg(k);
    return text.join("\r\n");
}

} // namespace

class TestViewSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so no choice of an earlier test is left when the
    // form is built.
    void init() { QSettings().clear(); }
    void menuAndDefaults();
    void lineNumbers();
    void lineNumbersOfATextGivenInSteps();
    void currentLine();
    void wordWrap();
    void fixedWidthFont();
    void zoom_data();
    void zoom();
    void zoomLimits();
    void choicesRemembered();
};

void TestViewSettings::menuAndDefaults()
{
    ShownForm f;
    const QList<QAction *> entries = f.form.findChild<QMenu *>("mnuView")->actions();
    // The whole menu in its order; an empty text is a separator. A new or moved entry has to be
    // entered here too.
    const QStringList expected{"Номера строк", "Выделять строку курсора", "Перенос по словам",
                               "Моноширинный шрифт", "", "Увеличить", "Уменьшить",
                               "Обычный размер", "", "Раскраска", "", "Просмотр рядом",
                               "Данные из сети для этой папки", "",
                               "Открывать прежние окна", "", "Панель сайта", "", "Проверять орфографию",
                               "Проверять разметку при наборе"};
    QStringList texts;
    for (const QAction *entry : entries)
        texts << entry->text();
    QCOMPARE(texts, expected);
    QVERIFY(f.entry("mnuLineNumbers")->isChecked());
    QVERIFY(f.entry("mnuCurrentLine")->isChecked());
    QVERIFY(f.entry("mnuWordWrap")->isChecked());
    QVERIFY(!f.entry("mnuFixedFont")->isChecked());
    QVERIFY(f.entry("mnuReopenWindows")->isChecked());
    QCOMPARE(f.entry("mnuZoomIn")->shortcut(), QKeySequence("Ctrl++"));
    QCOMPARE(f.entry("mnuZoomOut")->shortcut(), QKeySequence("Ctrl+-"));
    QCOMPARE(f.entry("mnuZoomReset")->shortcut(), QKeySequence("Ctrl+0"));
    QCOMPARE(f.box->font().family(), QString("Times New Roman"));
    QCOMPARE(f.pointSize(), 12);
    QCOMPARE(f.box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

// The gutter lies inside the surface, whose size stays the resize rule's,
// numbers each line and grows with the number of digits.
void TestViewSettings::lineNumbers()
{
    ShownForm f;
    // The expected place comes from the layout rule, applied to the form's real outer size, and
    // not from fixed numbers.
    const auto layout = resizeLayout(Twips::fromPixels(f.form.frameGeometry().size()), false);
    QCOMPARE(f.box->geometry(), Twips::toPixels(layout->richTextBox));
    QWidget *gutter = f.gutter();
    QVERIFY(gutter->isVisible());
    QVERIFY(f.textLeft() >= gutter->geometry().right());

    f.box->setText("one\r\ntwo\r\nthree");
    QTest::qWait(0);
    const QList<int> inked = inkedRows(gutter);
    QVERIFY(!inked.isEmpty());
    const QRect third = f.box->cursorRect(QTextCursor(f.box->document()->lastBlock()));
    // The numbers start within the height of the first line and end within that of the third, so
    // each line number stands beside its own line and none follows the last.
    QVERIFY(inked.first() < f.box->cursorRect(QTextCursor(f.box->document()->firstBlock())).bottom());
    QVERIFY(inked.last() <= third.bottom());
    QVERIFY(inked.last() >= third.top());

    // The width for three lines. A text of 120 lines needs three digits, so the gutter must become
    // wider than this.
    const int twoDigits = gutter->width();
    f.box->setText(lines(120));
    QVERIFY(gutter->width() > twoDigits);

    f.entry("mnuLineNumbers")->trigger();
    QVERIFY(!gutter->isVisible());
    // Without the gutter the text moves into the room it had, while the box keeps its geometry.
    QVERIFY(f.textLeft() < twoDigits);
    QCOMPARE(f.box->geometry(), Twips::toPixels(layout->richTextBox));
    f.entry("mnuLineNumbers")->trigger();
    QVERIFY(gutter->isVisible());
    QVERIFY(f.textLeft() >= gutter->geometry().right());
}

// The shade follows the caret, and is no edit.
// A text gets the gutter of all its lines and the scroll bar it needs before
// its first line is in: the room for the text never changes on the way,
// which would lay out every line again.
void TestViewSettings::lineNumbersOfATextGivenInSteps()
{
    ShownForm f;
    QWidget *gutter = f.gutter();
    QWidget *bar = f.box->verticalScrollBar();
    Document *document = f.form.document();
    // Given at once, the long text shows which widths are right. The short text after it takes the
    // gutter and the scroll bar back, so that the stepwise run has to bring both in anew.
    f.box->setText(lines(12000));
    QTest::qWait(0);
    const int fiveDigits = gutter->width();
    const int textWidth = f.box->viewport()->width();
    QVERIFY(bar->isVisible());
    f.box->setText(lines(3));
    QTest::qWait(0);
    QVERIFY(gutter->width() < fiveDigits);
    QVERIFY(!bar->isVisible());

    QList<int> widths;
    connect(document, &Document::textArriving, gutter, [&] {
        // An empty QTextDocument counts one character, so the text is not in yet while the widths
        // are already final. A failure here leaves the list empty, and the comparison after
        // beginText() then fails as well.
        QCOMPARE(f.box->document()->characterCount(), 1);
        widths << gutter->width() << f.box->viewport()->width();
    });
    document->beginText(lines(12000));
    // Exactly one pair: the signal comes once for a text.
    QCOMPARE(widths, (QList<int>{fiveDigits, textWidth}));
    QCOMPARE(document->lineCount(), 12000);
    bool complete = false;
    // qWait(0) lets pending events run between two steps, so a width that changed on the way would
    // be seen.
    while (!complete) {
        complete = document->textStep(4000);
        QTest::qWait(0);
        QCOMPARE(gutter->width(), fiveDigits);
        QCOMPARE(f.box->viewport()->width(), textWidth);
    }
    QCOMPARE(document->lineCount(), 12000);
    QCOMPARE(f.box->document()->blockCount(), 12000);
}

void TestViewSettings::currentLine()
{
    ShownForm f;
    f.box->setText("one\r\ntwo\r\nthree");
    // The number of the shaded line, counted from 0, or -1 unless there is exactly one mark.
    const auto shaded = [&] {
        const auto &marks = f.box->marks(RichTextBox::MarkKind::CurrentLine);
        return marks.size() == 1 ? marks.front().cursor.blockNumber() : -1;
    };
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    QCOMPARE(shaded(), 0);
    pressKey(&f.form, Qt::Key_Down);
    QCOMPARE(shaded(), 1);
    // Makes a selection from the second line into the third: the shade belongs to the line of the
    // caret, not to the one where the selection began.
    pressKey(&f.form, Qt::SHIFT | Qt::Key_End);
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Down);
    QCOMPARE(shaded(), 2);
    f.entry("mnuCurrentLine")->trigger();
    QVERIFY(f.box->marks(RichTextBox::MarkKind::CurrentLine).isEmpty());
    // Moving the caret must not bring the shade back once it is switched off.
    pressKey(&f.form, Qt::Key_Up);
    QVERIFY(f.box->marks(RichTextBox::MarkKind::CurrentLine).isEmpty());
    QVERIFY(!f.form.document()->isModified());
    QVERIFY(!f.box->document()->isUndoAvailable());
}

void TestViewSettings::wordWrap()
{
    ShownForm f;
    // A word of 2000 letters has no space to break at, so with wrapping on it must be broken
    // inside for the scroll range to stay 0.
    f.box->setText(QString(2000, 'x') + " end");
    QTest::qWait(0);
    QCOMPARE(f.box->horizontalScrollBar()->maximum(), 0);
    f.entry("mnuWordWrap")->trigger();
    QCOMPARE(f.box->lineWrapMode(), QPlainTextEdit::NoWrap);
    QTRY_VERIFY(f.box->horizontalScrollBar()->maximum() > 0);
    f.entry("mnuWordWrap")->trigger();
    QCOMPARE(f.box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestViewSettings::fixedWidthFont()
{
    ShownForm f;
    // The check has to fail with the usual font first, or its success after the switch would prove
    // nothing.
    QVERIFY(!f.columnsLineUp());
    f.entry("mnuFixedFont")->trigger();
    QVERIFY(f.columnsLineUp());
    QCOMPARE(f.pointSize(), 12);
    f.entry("mnuFixedFont")->trigger();
    QCOMPARE(f.box->font().family(), QString("Times New Roman"));
}

void TestViewSettings::zoom_data()
{
    QTest::addColumn<int>("key"); // 0: the mouse wheel, turned by wheelSteps
    QTest::addColumn<int>("wheelSteps");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << 0 << 13;
    QTest::newRow("Ctrl+=, the plus key without shift") << int(Qt::Key_Equal) << 0 << 13;
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << 0 << 11;
    QTest::newRow("Ctrl with the wheel up") << 0 << 1 << 13;
    QTest::newRow("Ctrl with the wheel down") << 0 << -1 << 11;
}

// Zooms by keys and wheel; Ctrl+0 gives the design's size back.
void TestViewSettings::zoom()
{
    QFETCH(int, key);
    QFETCH(int, wheelSteps);
    ShownForm f;
    if (key != 0) {
        pressKey(&f.form, Qt::CTRL | Qt::Key(key));
    } else {
        QWidget *viewport = f.box->viewport();
        const QPointF at(20, 20);
        // An angle of 120 is one notch of a usual wheel, so wheelSteps of -1 turns it one notch
        // back. The event goes to the viewport, where Qt delivers the wheel over the text.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, 120 * wheelSteps), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QTEST(f.pointSize(), "pointSize");
    pressKey(&f.form, Qt::CTRL | Qt::Key_0);
    QCOMPARE(f.pointSize(), 12);
    // The startup document still ends as it did, so neither the keys nor the wheel wrote into it.
    QVERIFY(f.box->text().endsWith("</html>"));
}

void TestViewSettings::zoomLimits()
{
    ShownForm f;
    // From 12 points six steps reach the lower limit of 6, and the other 34 must be dropped, not
    // stored. If they were counted, 12 - 40 + 40 would end at 12 again instead of at the upper
    // limit of 36.
    for (int k = 0; k < 40; ++k)
        pressKey(&f.form, Qt::CTRL | Qt::Key_Minus);
    QCOMPARE(f.pointSize(), 6);
    for (int k = 0; k < 40; ++k)
        f.entry("mnuZoomIn")->trigger();
    QCOMPARE(f.pointSize(), 36);
}

// A window opened later starts with the choices last made.
void TestViewSettings::choicesRemembered()
{
    {
        // The inner block destroys this form before the later one is built, so the choices can
        // come only from the settings.
        ShownForm f;
        for (const char *name : {"mnuLineNumbers", "mnuCurrentLine", "mnuWordWrap", "mnuFixedFont", "mnuReopenWindows"})
            f.entry(name)->trigger();
        f.entry("mnuZoomIn")->trigger();
        f.entry("mnuZoomIn")->trigger();
    }
    ShownForm later;
    QVERIFY(!later.entry("mnuLineNumbers")->isChecked());
    QVERIFY(!later.gutter()->isVisible());
    QVERIFY(!later.entry("mnuCurrentLine")->isChecked());
    QVERIFY(later.box->marks(RichTextBox::MarkKind::CurrentLine).isEmpty());
    QVERIFY(!later.entry("mnuWordWrap")->isChecked());
    QCOMPARE(later.box->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(later.entry("mnuFixedFont")->isChecked());
    QVERIFY(later.columnsLineUp());
    // Two steps up from 12.
    QCOMPARE(later.pointSize(), 14);
    QVERIFY(!later.entry("mnuReopenWindows")->isChecked());
}

TESSARIN_TEST_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
