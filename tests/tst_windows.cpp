/*
 * Opens main windows through Form1::openWindow and checks how they live side by side: their
 * titles, documents, Find dialogs, questions on closing and remembered places. The tests act by
 * keys and by trigger, and count the open windows with mainWindows. Dialogs are answered by the
 * ModalDriver, which has to be told its answer before the action that shows the dialog. init gives
 * every test empty settings, a new folder and a new driver; cleanup checks the driver's report and
 * closes the windows that are left.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The main windows that are open, oldest first.
QList<Form1 *> mainWindows()
{
    QList<Form1 *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A window that is closed but not yet destroyed is still a top-level widget; the
        // visibility check leaves it out.
        if (auto *form = qobject_cast<Form1 *>(widget); form && form->isVisible())
            windows.append(form);
    }
    return windows;
}

void trigger(Form1 *form, const char *name)
{
    form->findChild<QAction *>(name)->trigger();
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void titleFollowsTheDocument();
    void newWindowByKeys();
    void eachWindowItsOwnFind();
    void closingAsksOnlyAboutItsOwnChanges();
    void firstStartMaximised();
    void placeRemembered_data();
    void placeRemembered();
    void newWindowsStepAside();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ModalDriver> driver_;
};

void TestWindows::init()
{
    // The place of a window is remembered between windows, so a test that left one behind would
    // decide where the next test's window opens.
    QSettings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    driver_ = std::make_unique<ModalDriver>();
}

void TestWindows::cleanup()
{
    QVERIFY2(driver_->deviations().isEmpty(), qPrintable(driver_->deviations()));
    for (Form1 *form : mainWindows()) {
        // With the changes disowned, closing has nothing to ask about.
        form->document()->setModified(false);
        form->close();
    }
    QTRY_VERIFY(mainWindows().isEmpty());
    driver_.reset();
}

void TestWindows::titleFollowsTheDocument()
{
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->windowTitle(), QString("Без имени — Tessarin V1.0"));
    typeText(form, "x");
    QCOMPARE(form->windowTitle(), QString("*Без имени — Tessarin V1.0"));
    // Queued first, because trigger returns only after the action has run, its dialog included.
    driver_->chooseFile(dir_->filePath("страница.html"));
    trigger(form, "mnuSaveAs");
    QCOMPARE(form->windowTitle(), QString("страница.html — Tessarin V1.0"));
    QVERIFY(activate(form)); // the dialog gone, as the window manager does
    typeText(form, "y");
    QCOMPARE(form->windowTitle(), QString("*страница.html — Tessarin V1.0"));
    // Undone back to what was saved, the document is unchanged again.
    pressKey(form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(form->windowTitle(), QString("страница.html — Tessarin V1.0"));
    writeAll(dir_->filePath("other.htm"), "<p>other</p>\r\n");
    // The undo left the document unchanged, so Open is given a file only and no answer about
    // saving.
    driver_->chooseFile(dir_->filePath("other.htm"));
    trigger(form, "mnuOpen");
    QCOMPARE(form->windowTitle(), QString("other.htm — Tessarin V1.0"));
    driver_->answer(QMessageBox::No);
    trigger(form, "mnuCreate");
    QCOMPARE(form->windowTitle(), QString("Без имени — Tessarin V1.0"));
}

// Ctrl+Shift+N opens another window with the startup document; the two
// documents are apart.
void TestWindows::newWindowByKeys()
{
    Form1 *first = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(first));
    typeText(first, "first");
    QCOMPARE(first->findChild<QAction *>("mnuNewWindow")->text(), QString("Новое окно"));
    pressKey(first, Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTRY_COMPARE(mainWindows().size(), 2);
    // The list may hold the two in either order, so the new window is told by not being the first.
    Form1 *second = mainWindows().at(1) == first ? mainWindows().at(0) : mainWindows().at(1);
    QVERIFY(QTest::qWaitForWindowActive(second));
    QCOMPARE(second->richTextBox()->text(), StartupDocument::text());
    QCOMPARE(second->richTextBox()->selStart(), StartupDocument::caret);
    QVERIFY(second->document() != first->document());
    QCOMPARE(second->windowTitle(), QString("Без имени — Tessarin V1.0"));
    typeText(second, "s");
    // The letter stands alone between the body tags, at the startup caret: nothing typed in the
    // first window reached this one, and the next check shows the reverse.
    QVERIFY(second->richTextBox()->text().contains("<body>\r\ns\r\n</body>"));
    QVERIFY(first->richTextBox()->text().contains("<body>\r\nfirst\r\n</body>"));
    QCOMPARE(first->windowTitle(), QString("*Без имени — Tessarin V1.0"));
    QCOMPARE(second->windowTitle(), QString("*Без имени — Tessarin V1.0"));
}

// Each window finds in its own document; closing one closes only its Find.
void TestWindows::eachWindowItsOwnFind()
{
    Form1 *first = Form1::openWindow();
    Form1 *second = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    QTest::mouseClick(first->findChild<QPushButton *>("Command4"), Qt::LeftButton);
    QTest::mouseClick(second->findChild<QPushButton *>("Command4"), Qt::LeftButton);
    auto *firstFind = first->findChild<QDialog *>("frmSearch");
    // A QPointer turns null when its dialog is destroyed, which is what the wait below looks for;
    // a plain pointer would be left dangling. The first dialog outlives the checks, so a plain
    // pointer does for it.
    QPointer<QDialog> secondFind = second->findChild<QDialog *>("frmSearch");
    QVERIFY(firstFind && secondFind && firstFind != secondFind);
    QVERIFY(firstFind->isVisible() && secondFind->isVisible());
    trigger(second, "mnuExit");
    QTRY_VERIFY(!secondFind);
    QCOMPARE(mainWindows(), QList<Form1 *>{first});
    QVERIFY(firstFind->isVisible());
}

// Closing a window asks about its own changes only; the program ends with
// the last window (the real program's end is in smoke_windows.sh).
void TestWindows::closingAsksOnlyAboutItsOwnChanges()
{
    Form1 *changed = Form1::openWindow();
    Form1 *unchanged = Form1::openWindow();
    // The window opened last is waited for first, so that its late activation cannot take the
    // focus back from the other one.
    QVERIFY(QTest::qWaitForWindowActive(unchanged));
    QVERIFY(activate(changed)); // clicked by the user
    typeText(changed, "typed");
    trigger(unchanged, "mnuExit");
    QTRY_COMPARE(mainWindows(), QList<Form1 *>{changed});
    // The unchanged window went without a dialog, although the other one had unsaved text.
    QVERIFY(driver_->seen.empty());

    // Cancel has to keep the window and its text. The No that follows is given to close() instead
    // of the menu entry, so both ways out are tried.
    driver_->answer(QMessageBox::Cancel);
    trigger(changed, "mnuExit");
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    QCOMPARE(mainWindows(), QList<Form1 *>{changed});
    driver_->answer(QMessageBox::No);
    changed->close();
    // Nothing is left open that would keep the program running.
    QTRY_VERIFY(mainWindows().isEmpty());
    for (const QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestWindows::firstStartMaximised()
{
    // init emptied the settings, so there is no earlier place to go back to.
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->isMaximized());
}

void TestWindows::placeRemembered_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("moved and resized") << false;
    QTest::newRow("maximised") << true;
}

void TestWindows::placeRemembered()
{
    QFETCH(bool, maximised);
    const QRect place(60, 70, 700, 500);
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // A first window opens maximised, so it is made normal before it is given a place of its own.
    form->showNormal();
    form->setGeometry(place);
    // The window system may apply a new geometry later, hence the wait; closing sooner could store
    // another place.
    QTRY_COMPARE(form->geometry(), place);
    if (maximised) {
        // Maximised only after the normal place is set: the reopened window must be maximised and
        // still know that place, which showNormal then brings back.
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
    }
    trigger(form, "mnuExit");
    QTRY_VERIFY(mainWindows().isEmpty());

    Form1 *reopened = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(reopened));
    QCOMPARE(reopened->isMaximized(), maximised);
    if (maximised)
        reopened->showNormal();
    QTRY_COMPARE(reopened->geometry(), place);
}

// A window that would open right over another one opens a little aside.
void TestWindows::newWindowsStepAside()
{
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // This window only leaves a normal place in the settings. Without it the next ones would open
    // maximised, where no step aside could be seen.
    form->showNormal();
    form->setGeometry(60, 70, 700, 500);
    trigger(form, "mnuExit");
    QTRY_VERIFY(mainWindows().isEmpty());
    Form1 *first = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(first));
    pressKey(first, Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTRY_COMPARE(mainWindows().size(), 2);
    Form1 *second = mainWindows().at(1) == first ? mainWindows().at(0) : mainWindows().at(1);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // With the first window at (60, 70), the second belongs at (90, 100), with the same 700 by 500
    // size.
    QCOMPARE(second->geometry().topLeft(), first->geometry().topLeft() + QPoint(30, 30));
    QCOMPARE(second->size(), first->size());
}

TESSARIN_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
