/*
 * Checks the main window as a user meets it: its state at start, where the keyboard focus goes,
 * the controls found by name, the tabs, and AddText with undo. Tests that type or click show the
 * window first and wait for it, since keys only reach an active window. ModalDriver answers the
 * dialogs opened on the way and records those nobody queued. Many expected positions build on the
 * startup text, whose caret stands at 153 on the empty line of the body.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "palette/scriptpanel.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void startup();
    void focusAtStart_data();
    void focusAtStart();
    void focusAfterDialogs_data();
    void focusAfterDialogs();
    void controlsByName();
    void tabSwitching_data();
    void tabSwitching();
    void addText_data();
    void addText();
    void addTextUndoRedo();
};

void TestForm1::startup()
{
    Form1 form;
    RichTextBox *box = form.richTextBox();
    QCOMPARE(box->text(), StartupDocument::text());
    QCOMPARE(box->textLength(), 171);
    // This is the empty line between the body tags, so typing can begin there at once.
    QCOMPARE(box->selStart(), 153);
    QCOMPARE(box->selLength(), 0);
    for (int i = 0; i < box->textLength(); ++i) {
        QCOMPARE(box->colorAt(i), 0u);
        QVERIFY(!box->boldAt(i));
    }
    QCOMPARE(form.windowTitle(), QString("Без имени — Tessarin V1.0"));
    // With the slash at the end, file names can be appended directly, as in the next checks.
    QVERIFY(form.ProgramPath.endsWith('/'));
    QVERIFY(QFile::exists(form.ProgramPath + "Sneg.gif"));
    QVERIFY(QFileInfo(form.ProgramPath + "Фоновые картинки").isDir());
    QVERIFY(form.document()->Pathik().isEmpty());
    QCOMPARE(form.scriptPanel()->menu, qint16(0));
    QVERIFY(!form.html);
}

void TestForm1::focusAtStart_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("no file") << false;
    QTest::newRow("a file on the command line") << true;
}

// Typed text lands in the editing surface: on the empty line of the body, or
// at the start of the file named at start. A space must not press a button.
void TestForm1::focusAtStart()
{
    QFETCH(bool, withFile);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    TESSARIN_CHECKED(writeAll(path, "<p>file</p>\r\n"));
    // Set up before the window opens, with nothing queued, so that a dialog during startup would
    // be noticed.
    ModalDriver driver;
    // The window deletes itself once closed; the QPointer then turns null, which the last check
    // waits for.
    QPointer<Form1> form = Form1::openWindow(withFile ? path : QString());
    QVERIFY(QTest::qWaitForWindowActive(form));
    RichTextBox *box = form->richTextBox();
    if (withFile)
        QTRY_COMPARE(form->document()->Pathik(), path);
    typeText(form, "Hi there");
    QVERIFY(box->hasFocus());
    if (withFile)
        QCOMPARE(box->text(), QString("Hi there<p>file</p>\r\n"));
    else
        QVERIFY(box->text().contains("<body>\r\nHi there\r\n</body>"));
    QVERIFY(driver.unexpected.isEmpty());
    // Typing has modified the document. The flag is cleared so that closing does not depend on the
    // answer to a question.
    form->document()->setModified(false);
    form->close();
    QTRY_VERIFY(!form);
}

void TestForm1::focusAfterDialogs_data()
{
    QTest::addColumn<QString>("opener");
    // Tells whether the opener brings up a modal dialog, which needs a cancel queued beforehand.
    QTest::addColumn<bool>("modal");
    QTest::newRow("open on the toolbar") << "Command3" << true;
    QTest::newRow("new sheet on the toolbar, its question") << "Command1" << true;
    QTest::newRow("find on the toolbar") << "Command4" << false;
    QTest::newRow("highlight switch, no dialog") << "Check1" << false;
    QTest::newRow("about box") << "mnuAbout" << true;
    QTest::newRow("table wizard") << "mnuTable" << true;
    QTest::newRow("poll wizard") << "mnuMaster1" << true;
}

// After a dialog closes, the keys go to the editing surface again.
void TestForm1::focusAfterDialogs()
{
    QFETCH(QString, opener);
    QFETCH(bool, modal);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ModalDriver driver;
    if (modal)
        driver.cancel();
    // The opener may name a button or a menu action, so the action is looked up only when no such
    // button exists.
    if (auto *button = form.findChild<QPushButton *>(opener))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        form.findChild<QAction *>(opener)->trigger();
    // The Find dialog is not modal and has to be closed by hand. In the other rows this finds
    // nothing.
    if (auto *find = form.findChild<QDialog *>("frmSearch"))
        find->close();
    QVERIFY(activate(&form)); // the dialog gone, as the window manager does
    typeText(&form, "a b");
    // The text must be on the empty body line, so the caret has not moved while the dialog was
    // open. The space is part of the check, since it would press a focused button instead.
    QVERIFY(form.richTextBox()->text().contains("<body>\r\na b\r\n</body>"));
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected.isEmpty());
}

void TestForm1::controlsByName()
{
    Form1 form;
    const char *buttons[] = {"Command1", "Command2", "Command3", "Command4", "Check1", "Check2"};
    for (const char *name : buttons) {
        auto *button = form.findChild<QPushButton *>(name);
        QVERIFY2(button, name);
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->toolTip().isEmpty());
    }
    QVERIFY(form.findChild<QPushButton *>("Check1")->isCheckable());
    // The form is never shown here, so isVisible() would be false for every child; isHidden()
    // tells whether the widget itself was hidden.
    QVERIFY(form.findChild<QWidget *>("WebBrowser1")->isHidden());
    const char *actions[] = {"mnuCreate", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuExit",
                             "mnucopy", "mnucut", "mnupaste", "mnuall", "mnuMaster1",
                             "mnuSrc", "mnuTable", "mnuAbout"};
    for (const char *name : actions)
        QVERIFY2(form.findChild<QAction *>(name), name);
    // Ctrl+P pastes in this program and does not print.
    QCOMPARE(form.findChild<QAction *>("mnupaste")->shortcut(), QKeySequence("Ctrl+P"));
    // The space at the end belongs to the menu text.
    QCOMPARE(form.findChild<QAction *>("mnuSrc")->text(), QString("Мастер вставки картинки "));
    QVERIFY(form.findChild<QObject *>("CommonDialog1"));
    QVERIFY(form.findChild<QObject *>("CommonDialog2"));
}

void TestForm1::tabSwitching_data()
{
    QTest::addColumn<int>("tab");
    // A QPushButton reacts by itself to the left button only, so the right and middle rows check
    // handling added on top of it.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button, special") << 1 << Qt::LeftButton;
    QTest::newRow("right button, tables") << 3 << Qt::RightButton;
    QTest::newRow("middle button, templates") << 7 << Qt::MiddleButton;
}

void TestForm1::tabSwitching()
{
    QFETCH(int, tab);
    QFETCH(Qt::MouseButton, button);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *option = form.findChild<QPushButton *>(QString("Option1(%1)").arg(tab));
    QTest::mouseClick(option, button);
    // Exactly one panel may be visible, the one with the number of the clicked tab.
    for (int k = 0; k < Form1::tabCount; ++k)
        QCOMPARE(form.panel(k)->isVisible(), k == tab);
    QVERIFY(option->isChecked());
    QVERIFY(form.richTextBox()->hasFocus());
}

void TestForm1::addText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("inserts");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret at 0") << "abcd" << 0 << 0 << QStringList{"X"} << "Xabcd" << 1;
    QTest::newRow("caret at the end") << "abcd" << 4 << 0 << QStringList{"X"} << "abcdX" << 5;
    // The text goes in before the selection: with start 2 and length 2, "abcd" becomes "abXcd",
    // the caret stands at 3 and nothing is selected any more.
    QTest::newRow("selection is not replaced") << "abcd" << 2 << 2 << QStringList{"X"} << "abXcd" << 3;
    QTest::newRow("empty text") << "abcd" << 2 << 0 << QStringList{""} << "abcd" << 2;
    // "ab\r\n" puts the caret at 4, and the six characters of "<br>\r\n" move it to 10.
    QTest::newRow("crlf counts two") << "ab\r\ncd" << 4 << 0 << QStringList{"<br>\r\n"}
                                     << "ab\r\n<br>\r\ncd" << 10;
    // Each call inserts at the caret the previous one left, so the pieces stay in call order.
    QTest::newRow("three calls") << "old" << 0 << 0 << QStringList{"A", "B", "C"} << "ABCold" << 3;
}

void TestForm1::addText()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QStringList, inserts);
    Form1 form;
    RichTextBox *box = form.richTextBox();
    box->setText(text);
    // Gives the first character a colour and bold type, which AddText must clear again, even in
    // the row where it inserts nothing.
    box->setColourRuns({{0, 1, 0x800000, true}});
    box->setSelStart(start);
    box->setSelLength(length);
    for (const QString &insert : inserts)
        form.AddText(insert);
    QTEST(box->text(), "expected");
    QTEST(box->selStart(), "caret");
    QCOMPARE(box->selLength(), 0);
    QCOMPARE(box->colorAt(0), 0u);
    QVERIFY(!box->boldAt(0));
}

void TestForm1::addTextUndoRedo()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    RichTextBox *box = form.richTextBox();
    typeText(&form, "typed");
    const QString typed = box->text();
    form.AddText("<b></b>");
    // 158 is the startup caret 153 plus the five letters of "typed".
    QCOMPARE(box->text(), typed.left(158) + "<b></b>" + typed.mid(158));
    pressKey(&form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box->text(), typed);
    pressKey(&form, Qt::CTRL | Qt::Key_Y);
    QCOMPARE(box->text(), typed.left(158) + "<b></b>" + typed.mid(158));
    // The first undo takes back the inserted tags, the second the whole typed word at once, which
    // leads back to the startup text.
    pressKey(&form, Qt::CTRL | Qt::Key_Z);
    pressKey(&form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box->text(), StartupDocument::text());
}

TESSARIN_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
