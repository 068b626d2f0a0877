/*
 * Checks the status bar of the main window: caret position, selection length, code page, line
 * breaks, insert mode, placement and the note shown to root. Each test builds its own ShownForm,
 * drives it with simulated keys or menu actions, then reads the labels back by object name. No
 * state passes from one test to the next, so they can run in any order.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/layout/mainlayout.h"
#include "core/layout/twips.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

struct ShownForm {
    // The form must be shown and active before a test sends keys, since keyboard input depends on
    // focus.
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    // Looks a label up by object name. A missing label, a hidden one and one without text all give
    // an empty string, so a comparison with QString() means "nothing shown".
    QString field(const char *name) const
    {
        const auto *label = form.statusBar()->findChild<QLabel *>(name);
        return label && !label->isHidden() ? label->text() : QString();
    }

    // Must stay declared before box, whose initialiser calls into it.
    Form1 form;
    RichTextBox *box = form.richTextBox();
};

} // namespace

// QTest runs the private slots as tests; a slot ending in _data supplies the rows for its
// namesake. As the class lives in a .cpp file, its moc output is included at the end.
class TestDocumentStatus : public QObject
{
    Q_OBJECT
private slots:
    void caretAndSelection();
    void fileFormat_data();
    void fileFormat();
    void insertKeyOverwrites();
    void liesUnderTheSurface_data();
    void liesUnderTheSurface();
    void sandboxNoteAsRoot();
};

void TestDocumentStatus::caretAndSelection()
{
    ShownForm f;
    // The startup caret stands on the empty line inside the body.
    QCOMPARE(f.field("caretPosition"), QString("Строка 8, столбец 1"));
    QCOMPARE(f.field("selectionLength"), QString());
    typeText(&f.form, "Hi");
    QCOMPARE(f.field("caretPosition"), QString("Строка 8, столбец 3"));
    pressKey(&f.form, Qt::Key_Up);
    pressKey(&f.form, Qt::Key_End);
    // Columns count from 1, so the end of the six characters of "<body>" is column 7.
    QCOMPARE(f.field("caretPosition"), QString("Строка 7, столбец 7"));
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Left);
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Left);
    QCOMPARE(f.field("selectionLength"), QString("Выделено: 2"));
    // The position follows the moving end of the selection: 7 - 2 = 5.
    QCOMPARE(f.field("caretPosition"), QString("Строка 7, столбец 5"));
    // From the end of "<body>" to the end of "Hi": a CR LF counts two, as
    // everywhere in the program.
    pressKey(&f.form, Qt::Key_Right);
    // Right has dropped the selection at its right end, column 7. Down lands after "Hi", the
    // shorter line, so the count is 2 for the break plus 2 letters.
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Down);
    QCOMPARE(f.field("selectionLength"), QString("Выделено: 4"));
    pressKey(&f.form, Qt::Key_Right);
    QCOMPARE(f.field("selectionLength"), QString());
}

void TestDocumentStatus::fileFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("lineBreak");
    // These bytes are not valid UTF-8: 0xCF would need a continuation byte after it, and 0xF0 is
    // not one.
    QTest::newRow("windows-1251, crlf") << QByteArray("<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n")
                                        << "Windows-1251" << "CR LF";
    QTest::newRow("utf-8, lf") << QByteArray("<p>Привет</p>\n") << "UTF-8" << "LF";
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf<p>Привет</p>\r\n")
                                    << "UTF-8 с BOM" << "CR LF";
    // Pure ASCII fits both encodings; the expected name is then Windows-1251.
    QTest::newRow("mixed breaks") << QByteArray("<p>a</p>\r\n<p>b</p>\n") << "Windows-1251"
                                  << "смешанные";
    QTest::newRow("carriage returns") << QByteArray("<p>a</p>\r<p>b</p>\r") << "Windows-1251"
                                      << "CR";
}

void TestDocumentStatus::fileFormat()
{
    QFETCH(QByteArray, bytes);
    ShownForm f;
    QCOMPARE(f.field("codePage"), QString("Windows-1251"));
    QCOMPARE(f.field("lineBreak"), QString("CR LF"));
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    TESSARIN_CHECKED(writeAll(path, bytes));
    ModalDriver driver;
    // The choice is set up before the trigger, because a modal dialog holds up the call until it
    // is closed.
    driver.chooseFile(path);
    f.form.findChild<QAction *>("mnuOpen")->trigger();
    QVERIFY(driver.done());
    QTEST(f.field("codePage"), "codePage");
    QTEST(f.field("lineBreak"), "lineBreak");
    // A new sheet is Windows-1251 with CR LF again.
    driver.answer(QMessageBox::No);
    f.form.findChild<QAction *>("mnuCreate")->trigger();
    QCOMPARE(f.field("codePage"), QString("Windows-1251"));
    QCOMPARE(f.field("lineBreak"), QString("CR LF"));
}

void TestDocumentStatus::insertKeyOverwrites()
{
    ShownForm f;
    f.box->setText("abcd");
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    QCOMPARE(f.field("insertMode"), QString("Вставка"));
    pressKey(&f.form, Qt::Key_Insert);
    QCOMPARE(f.field("insertMode"), QString("Замена"));
    // Overwriting from the start turns "abcd" into "XYcd" and leaves the caret after Y, which is
    // where Z is later inserted.
    typeText(&f.form, "XY");
    QCOMPARE(f.box->text(), QString("XYcd"));
    pressKey(&f.form, Qt::Key_Insert);
    QCOMPARE(f.field("insertMode"), QString("Вставка"));
    typeText(&f.form, "Z");
    QCOMPARE(f.box->text(), QString("XYZcd"));
    // Shift+Insert still pastes instead of switching.
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Insert);
    QCOMPARE(f.field("insertMode"), QString("Вставка"));
}

void TestDocumentStatus::liesUnderTheSurface_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("designed size") << false;
    QTest::newRow("maximised") << true;
}

// The bar takes the strip below the editing surface, whose size stays the
// resize rule's.
void TestDocumentStatus::liesUnderTheSurface()
{
    QFETCH(bool, maximised);
    ShownForm f;
    if (maximised) {
        f.form.showMaximized();
        // Window managers maximise asynchronously, so the state is polled.
        QTRY_VERIFY(f.form.isMaximized());
    }
    // The expected layout is computed from the outer size, window frame included, and converted
    // from twips back to pixels for the comparison.
    const auto layout = resizeLayout(Twips::fromPixels(f.form.frameGeometry().size()), false);
    QTRY_COMPARE(f.box->geometry(), Twips::toPixels(layout->richTextBox));
    // Mapped to form coordinates so that it can be compared with the bar's geometry.
    const QRect surface(f.box->mapTo(&f.form, QPoint(0, 0)), f.box->size());
    const QRect bar = f.form.statusBar()->geometry();
    QVERIFY(bar.isValid());
    QVERIFY2(bar.top() >= surface.bottom(), qPrintable(QString("bar at %1, surface ends at %2")
                                                           .arg(bar.top())
                                                           .arg(surface.bottom())));
    for (const char *name : {"caretPosition", "codePage", "lineBreak", "insertMode"}) {
        const auto *label = f.form.statusBar()->findChild<QLabel *>(name);
        // A label narrower than its size hint would cut its text.
        QVERIFY2(label->isVisible() && label->width() >= label->sizeHint().width(), name);
    }
}

// As root the browser shows pages without its sandbox, and the window says so.
void TestDocumentStatus::sandboxNoteAsRoot()
{
    if (geteuid() != 0)
        QSKIP("only root gets the note");
    ShownForm f;
    QCOMPARE(f.field("sandboxOff"), QString("Без песочницы"));
    // The comparison above returns on a missing label, so the pointer is not null here.
    QVERIFY(f.form.statusBar()->findChild<QLabel *>("sandboxOff")->toolTip().contains("от имени root"));
}

TESSARIN_TEST_MAIN(TestDocumentStatus)
#include "tst_documentstatus.moc"
