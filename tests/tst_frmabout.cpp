/*
 * Checks the about box twice: the labels on a dialog that is created but never shown, then the
 * whole box as the menu opens it. In the second case the checks run inside the handler given to
 * ModalDriver, while the dialog is open.
 */
#include "app/form1.h"
#include "dialogs/frmabout.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

class TestFrmAbout : public QObject
{
    Q_OBJECT
private slots:
    void labels_data();
    void labels();
    void modalFromHelpMenu();
};

void TestFrmAbout::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the default text colour
    QTest::newRow("name and version, blue") << "Label1" << "Tessarin v1.0" << QColor(0, 0, 255);
    QTest::newRow("features, one a line")
        << "Label2"
        << "Программа полностью Freeware\nОсобенности:\n-Легкий ввод тэгов\n-Мастера для тэгов\n"
           "-Встроенные скрипты\n-Маленький размер"
        << QColor();
    QTest::newRow("contact, dark blue")
        << "Label3" << "Поразличым вопросам обращаться tessarin@example.com" << QColor(0, 0, 192);
}

void TestFrmAbout::labels()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    // Text, font and palette can be read without showing the dialog.
    frmAbout about(nullptr);
    auto *label = about.findChild<QLabel *>(name);
    QVERIFY(label);
    QTEST(label->text(), "text");
    // A row with an invalid colour expects the dialog's own text colour, so it holds under any
    // system theme.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             colour.isValid() ? colour : about.palette().color(QPalette::WindowText));
    QCOMPARE(label->font().family(), QString("Comic Sans MS"));
    QCOMPARE(label->font().pointSizeF(), 9.75);
    QVERIFY(label->font().bold());
    QVERIFY(label->wordWrap());
    QCOMPARE(label->frameShape(), QFrame::Box);
}

void TestFrmAbout::modalFromHelpMenu()
{
    Form1 form;
    form.show();
    ModalDriver driver;
    QVERIFY(driver.drive<frmAbout>(form.findChild<QAction *>("mnuAbout"), [](frmAbout *about) {
        QCOMPARE(about->windowTitle(), QString("О программе Tessarin"));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        auto *picture = about->findChild<QLabel *>("Picture1");
        QVERIFY(!picture->pixmap().isNull());
        // Measured in device-independent pixels, so the comparison also holds on a scaled screen.
        QCOMPARE(picture->size(), picture->pixmap().deviceIndependentSize().toSize());
        auto *ok = about->findChild<QPushButton *>("Command1");
        // These are the Cyrillic letters О and К, which look like the Latin ones but do not
        // compare equal to them.
        QCOMPARE(ok->text(), QString("\u041E\u041A"));
        QCOMPARE(ok->font().family(), QString("Comic Sans MS"));
        QCOMPARE(ok->font().pointSize(), 12);
        // Closes the dialog from inside the handler, so the menu action can return.
        ok->click();
        QVERIFY(!about->isVisible());
    }));
    QVERIFY(!QApplication::activeModalWidget());
}

TESSARIN_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
