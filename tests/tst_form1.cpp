#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "palette/scriptpanel.h"
#include "testmain.h"

#include <QFrame>
#include <QPushButton>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void startup();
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
    QCOMPARE(box->selStart(), 153);
    QCOMPARE(box->selLength(), 0);
    for (int i = 0; i < box->textLength(); ++i) {
        QCOMPARE(box->colorAt(i), 0u);
        QVERIFY(!box->boldAt(i));
    }
    QCOMPARE(form.windowTitle(), QString("Tessarin V1.0"));
    QVERIFY(form.ProgramPath.endsWith('/'));
    QVERIFY(QFile::exists(form.ProgramPath + "Sneg.gif"));
    QVERIFY(QFileInfo(form.ProgramPath + "Фоновые картинки").isDir());
    QVERIFY(form.document()->Pathik().isEmpty());
    QCOMPARE(form.scriptPanel()->menu, qint16(0));
    QVERIFY(!form.html);
    // Typed text lands on the empty line of the body.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box->setFocus();
    QTest::keyClicks(box, "Hi");
    QVERIFY(box->text().contains("<body>\r\nHi\r\n</body>"));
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
    QVERIFY(form.findChild<QWidget *>("WebBrowser1")->isHidden());
    const char *actions[] = {"mnuCreate", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuExit",
                             "mnucopy", "mnucut", "mnupaste", "mnuall", "mnuMaster1",
                             "mnuSrc", "mnuTable", "mnuAbout"};
    for (const char *name : actions)
        QVERIFY2(form.findChild<QAction *>(name), name);
    QCOMPARE(form.findChild<QAction *>("mnupaste")->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(form.findChild<QAction *>("mnuSrc")->text(), QString("Мастер вставки картинки "));
    QVERIFY(form.findChild<QObject *>("CommonDialog1"));
    QVERIFY(form.findChild<QObject *>("CommonDialog2"));
}

void TestForm1::tabSwitching_data()
{
    QTest::addColumn<int>("tab");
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
    QTest::newRow("selection is not replaced") << "abcd" << 2 << 2 << QStringList{"X"} << "abXcd" << 3;
    QTest::newRow("empty text") << "abcd" << 2 << 0 << QStringList{""} << "abcd" << 2;
    QTest::newRow("crlf counts two") << "ab\r\ncd" << 4 << 0 << QStringList{"<br>\r\n"}
                                     << "ab\r\n<br>\r\ncd" << 10;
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
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    RichTextBox *box = form.richTextBox();
    box->setFocus();
    QTest::keyClicks(box, "typed");
    const QString typed = box->text();
    form.AddText("<b></b>");
    QCOMPARE(box->text(), typed.left(158) + "<b></b>" + typed.mid(158));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), typed);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->text(), typed.left(158) + "<b></b>" + typed.mid(158));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), StartupDocument::text());
}

TESSARIN_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
