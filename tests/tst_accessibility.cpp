/*
 * Checks that the program can be used by screen reader and by keyboard: controls carry Russian
 * names, and keys move between tabs, regions and wizard fields as expected. The name tests bring
 * up a window, let unnamedControls() gather what lacks a name, and fail with the whole list at
 * once. The keyboard tests press keys and compare the object name of the focused widget, the
 * panels shown and the page's text. Each test function or data row gets a window opened by init()
 * and closed by cleanup(). For dialogs a handler is given to the modal driver before the action
 * that opens them.
 */
#include "app/form1.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"
#include "wizards/folderlists.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QFileInfo>

namespace {

// What a screen reader announces by name: the controls, not the frames and
// panes that hold them.
bool needsName(QAccessible::Role role)
{
    // A role left out of this list is never reported, so a new kind of control has to be added
    // here before its names are checked.
    static const QList<QAccessible::Role> named{
        QAccessible::Button,       QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::ComboBox,     QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::List,         QAccessible::Tree,     QAccessible::Table,
        QAccessible::ProgressBar,  QAccessible::Graphic,  QAccessible::PageTab,
        QAccessible::Slider,       QAccessible::MenuBar,  QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown,
    };
    return named.contains(role);
}

bool isRussian(const QString &name)
{
    // One Cyrillic letter is enough, so a name that mixes Russian with Latin abbreviations passes.
    // An empty name does not.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// The shown controls of a window that a screen reader names with no Russian
// word, as "class objectName: name".
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Dialogs can be children of the main window and yet windows of their own, so they are
        // left to their own tests. isVisibleTo() leaves out what is hidden inside the window, such
        // as the panels of tabs not chosen; callers have to show a part before its names are
        // looked at.
        if (widget->isWindow() || !widget->isVisibleTo(window))
            continue;
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        if (!control || !needsName(control->role()))
            continue;
        // On Linux a list box's own name is its current item; its label names it.
        const auto labels = control->relations(QAccessible::Label);
        // A combo box without a label is judged by its own name, like the other controls.
        const QString name = control->role() == QAccessible::ComboBox && !labels.isEmpty()
                                 ? labels.first().first->text(QAccessible::Name)
                                 : control->text(QAccessible::Name);
        if (!isRussian(name))
            unnamed << QStringLiteral("%1 %2: \"%3\"")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), name);
    }
    return unnamed;
}

} // namespace

// QObject has to stand first among the bases, as moc requires. Qt Test runs the private slots as
// tests, except init() and cleanup(), which it calls around each one, and the _data() functions,
// which supply the rows.
class TestAccessibility : public QObject, public WindowFixture
{
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup()
    {
        // This runs after a failed test too, so the setting is put back even when a check ended
        // the test early.
        close();
        // Choosing a site's folder shows its panel in every window from then on.
        Settings::instance().sitePanel.setValue(false);
    }
    void namesInMainWindow();
    void namesInDialogs_data();
    void namesInDialogs();
    void namesInSearchWindows_data();
    void namesInSearchWindows();
    void namesInSiteWindows_data();
    void namesInSiteWindows();
    void tabsFromTheKeyboard_data();
    void tabsFromTheKeyboard();
    void tabsByShortcut();
    void leavingTheText_data();
    void leavingTheText();
    void regionsRound_data();
    void regionsRound();
    void enterInWizards_data();
    void enterInWizards();

private:
    void checkNamesInWindow(const QString &opener, const QString &window);
};

namespace {

QString focusName()
{
    // Without a focused widget the name is empty, so a comparison fails with a readable message
    // instead of following a null pointer.
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

QList<int> panelsShown(const Form1 &form)
{
    QList<int> shown;
    for (int k = 0; k < Form1::tabCount; ++k) {
        // isVisible() also asks whether the parents are shown, so the list stays empty while the
        // main window is hidden.
        if (form.panel(k)->isVisible())
            shown << k;
    }
    return shown;
}

} // namespace

// Each panel in turn, and the markup panel below the text.
void TestAccessibility::namesInMainWindow()
{
    Form1 &form = *form_;
    QStringList unnamed;
    for (int k = 0; k < Form1::tabCount; ++k) {
        // The controls of a hidden panel would be skipped, so each tab is chosen before the window
        // is looked through again.
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Option1(%1)").arg(k)), Qt::LeftButton);
        unnamed << unnamedControls(&form);
    }
    form.findChild<QAction *>("mnuCheckMarkup")->trigger();
    QTRY_VERIFY(form.findChild<QWidget *>("MarkupPanel")->isVisible());
    unnamed << unnamedControls(&form);
    form.findChild<QAction *>("mnuSitePanel")->trigger();
    QVERIFY(form.findChild<QWidget *>("SitePanel")->isVisible());
    unnamed << unnamedControls(&form);
    form.findChild<QAction *>("mnuSitePanel")->trigger();
    // Controls outside the panels are seen at every look: one without a name would be listed once
    // for each tab, once with the markup panel and once with the site panel.
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void TestAccessibility::namesInDialogs_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("choice"); // a button pressed before looking again
    QTest::newRow("poll wizard, both kinds") << "mnuMaster1" << "Option1(1)";
    QTest::newRow("picture wizard") << "mnuSrc" << QString();
    QTest::newRow("table wizard") << "mnuTable" << QString();
    QTest::newRow("about box") << "mnuAbout" << QString();
    QTest::newRow("go to line") << "mnuGoToLine" << QString();
    QTest::newRow("own snippets, one added") << "mnuSnippets" << "addSnippet";
    QTest::newRow("what to print") << "mnuPrint" << QString();
    QTest::newRow("template's name") << "mnuSaveAsTemplate" << QString();
}

void TestAccessibility::namesInDialogs()
{
    QFETCH(QString, opener);
    QFETCH(QString, choice);
    Form1 &form = *form_;
    QStringList unnamed;
    ModalDriver &driver = *driver_;
    // The handler has to be waiting before openFrom() brings up the dialog. It fills the local
    // list by reference, so it must have run before this function returns.
    driver.next<QDialog>([&](QDialog *dialog) {
        unnamed << unnamedControls(dialog);
        if (!choice.isEmpty()) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(choice), Qt::LeftButton);
            // The second look takes in controls that the pressed button has brought up; those
            // named badly in both looks are listed once in the end.
            unnamed << unnamedControls(dialog);
        }
        dialog->reject();
    });
    openFrom(&form, opener);
    // Without this check an opener that brought up no dialog would leave the list empty and the
    // test would pass.
    QVERIFY(driver.done());
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void TestAccessibility::namesInSearchWindows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
    QTest::newRow("find") << "Command4" << "frmSearch";
    QTest::newRow("replace") << "mnuReplace" << "Replace";
    QTest::newRow("find in files") << "mnuFindInFiles" << "FindInFiles";
}

// Opens a window beside the main one from a menu and checks its names.
void TestAccessibility::checkNamesInWindow(const QString &opener, const QString &window)
{
    Form1 &form = *form_;
    openFrom(&form, opener);
    // The window is looked up among the main window's children by object name, so it must have the
    // main window as an ancestor.
    auto *shown = form.findChild<QDialog *>(window);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList unnamed = unnamedControls(shown);
    // The names are gathered before closing and judged after it, so the window is closed even when
    // the check fails.
    shown->close();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

// The windows that stay open beside the main window.
void TestAccessibility::namesInSiteWindows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
    QTest::newRow("link audit") << "mnuCheckLinks" << "LinkAudit";
    QTest::newRow("recode site") << "mnuRecodeSite" << "RecodeSite";
}

// The windows that work on the site's folder, once it is chosen.
void TestAccessibility::namesInSiteWindows()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    // The site's folder is chosen first, through the file dialog, and done() confirms that the
    // dialog came up; only then is the window that works on the site opened.
    driver_->next<QFileDialog>([this](QFileDialog *dialog) { ModalDriver::typeFileName(dialog, dir_->path()); });
    openFrom(form_.get(), "mnuOpenSiteFolder");
    QVERIFY(driver_->done());
    // A failed check inside the helper ends the helper alone; the macro ends this test as well,
    // which matters once anything follows the call.
    TESSARIN_CHECKED(checkNamesInWindow(opener, window));
}

void TestAccessibility::namesInSearchWindows()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    TESSARIN_CHECKED(checkNamesInWindow(opener, window));
}

void TestAccessibility::tabsFromTheKeyboard_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys"); // pressed on the tab shown first
    QTest::addColumn<int>("tab");
    // Ctrl+3 chooses another tab and leaves the keys on this one.
    QTest::newRow("Space") << QList<QKeyCombination>{Qt::CTRL | Qt::Key_3, Qt::Key_Space} << 0;
    // Tab 0 is the one shown at the start, so without Ctrl+3 before it Enter would prove nothing:
    // here tab 2 is shown first and the key has to bring tab 0 back.
    QTest::newRow("Enter") << QList<QKeyCombination>{Qt::CTRL | Qt::Key_3, Qt::Key_Return} << 0;
    // The arrows go from tab 0 to 1, to 2 and back to 1.
    QTest::newRow("Right, Right, Left")
        << QList<QKeyCombination>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 1;
    QTest::newRow("Right, Right") << QList<QKeyCombination>{Qt::Key_Right, Qt::Key_Right} << 2;
}

// A tab chosen by a key shows its panel, and the keys stay on the tabs.
void TestAccessibility::tabsFromTheKeyboard()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, tab);
    Form1 &form = *form_;
    // From the text, the first Shift+F6 goes to the panel's first button and the second to the
    // tabs, the reverse of the order in regionsRound_data().
    pressKey(&form, Qt::SHIFT | Qt::Key_F6);
    pressKey(&form, Qt::SHIFT | Qt::Key_F6);
    QCOMPARE(focusName(), QString("Option1(0)"));
    for (QKeyCombination key : keys)
        pressKey(&form, key);
    const QString name = QStringLiteral("Option1(%1)").arg(tab);
    QVERIFY(form.findChild<QPushButton *>(name)->isChecked());
    // Comparing the whole list also shows that the panel chosen before has been hidden.
    QCOMPARE(panelsShown(form), QList<int>{tab});
    QCOMPARE(focusName(), name);
}

// Ctrl+1 to Ctrl+8 choose the tabs wherever the focus is, and leave it there.
void TestAccessibility::tabsByShortcut()
{
    Form1 &form = *form_;
    // Counting down leaves tab 0, shown at the start, for last. Counting up, the first shortcut
    // would choose the tab already shown and prove nothing.
    for (int k = Form1::tabCount - 1; k >= 0; --k) {
        // The digit keys have consecutive codes, so k = 0 gives Ctrl+1 and k = 2 gives Ctrl+3.
        pressKey(&form, Qt::CTRL | Qt::Key(Qt::Key_1 + k));
        QCOMPARE(panelsShown(form), QList<int>{k});
        QVERIFY(form.findChild<QPushButton *>(QStringLiteral("Option1(%1)").arg(k))->isChecked());
        QVERIFY(form.richTextBox()->hasFocus());
    }
    // The line between the body tags is still empty: no shortcut has typed its digit into the
    // text.
    QVERIFY(form.richTextBox()->text().contains("<body>\r\n\r\n</body>"));
}

void TestAccessibility::leavingTheText_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Ctrl+Tab, on round to the toolbar") << (Qt::CTRL | Qt::Key_Tab) << "Command1";
    QTest::newRow("Ctrl+Shift+Tab, back to the panel's last list")
        << (Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) << "Combo1";
    QTest::newRow("Ctrl+Shift+Tab as X sends it")
        << (Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << "Combo1";
}

// Tab types a tab; with Ctrl it leaves the text.
void TestAccessibility::leavingTheText()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, focus);
    Form1 &form = *form_;
    pressKey(&form, Qt::Key_Tab);
    // The caret starts on the empty line between the body tags, so the tab character lands there.
    QVERIFY(form.richTextBox()->text().contains("<body>\r\n\t\r\n</body>"));
    pressKey(&form, key);
    QCOMPARE(focusName(), focus);
    // Still a single tab character: the key with Ctrl moved the focus and typed nothing.
    QVERIFY(form.richTextBox()->text().contains("<body>\r\n\t\r\n</body>"));
}

void TestAccessibility::regionsRound_data()
{
    QTest::addColumn<QString>("shown"); // an action that shows a panel below
    QTest::addColumn<QStringList>("forwards");
    // The order is counted from the text, so the text comes last, and as many presses as there are
    // entries lead back to it.
    const QStringList round{"Command1", "Option1(0)", "Command6(0)", "RichTextBox1"};
    QTest::newRow("the window as it starts") << QString() << round;
    QTest::newRow("with the markup panel")
        << "mnuCheckMarkup" << (QStringList{"lstMarkup"} + round);
}

// F6 from the text goes round the regions and back to it; Shift+F6 the
// other way round.
void TestAccessibility::regionsRound()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, forwards);
    Form1 &form = *form_;
    if (!shown.isEmpty()) {
        form.findChild<QAction *>(shown)->trigger();
        QTRY_VERIFY(form.findChild<QWidget *>("MarkupPanel")->isVisible());
        // Both walks are counted from the text, so the focus must be there whatever showing the
        // panel did to it.
        form.richTextBox()->setFocus(); // where the user left it
    }
    QStringList seen;
    for (qsizetype k = 0; k < forwards.size(); ++k) {
        pressKey(&form, Qt::Key_F6);
        seen << focusName();
    }
    QCOMPARE(seen, forwards);
    QStringList backwards;
    for (qsizetype k = 0; k < forwards.size(); ++k) {
        pressKey(&form, Qt::SHIFT | Qt::Key_F6);
        // Prepending turns the backward walk into forward order, so that it can be compared with
        // the list of the first walk.
        backwards.prepend(focusName());
    }
    QStringList expected = forwards;
    // Both walks end in the text, so in the reversed list it stands first. In the plain window the
    // keys visit Command6(0), Option1(0), Command1 and RichTextBox1; prepended, that reads
    // RichTextBox1, Command1, Option1(0), Command6(0), which is the forward list with its last
    // entry moved to the front.
    expected.move(expected.size() - 1, 0);
    QCOMPARE(backwards, expected);
}

void TestAccessibility::enterInWizards_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QList<QKeyCombination>>("keys"); // before Enter, in the wizard
    QTest::addColumn<QString>("focus");               // where they leave the focus
    QTest::addColumn<QString>("inserted");            // empty: nothing
    QTest::addColumn<bool>("closes");
    using Keys = QList<QKeyCombination>;
    QTest::newRow("poll wizard, on the kind where it opens")
        << "mnuMaster1" << Keys{} << "Option1(0)" << "<form action=\"mailto:?subject=Результаты\"" << true;
    QTest::newRow("poll wizard, in a field") << "mnuMaster1" << Keys{Qt::Key_Tab} << "Text1"
                                             << "<form action=" << true;
    // Closing alone does not tell Вставить from Отмена, since both close the wizard; the empty
    // text expected here makes the test compare the whole page with what it was before.
    QTest::newRow("poll wizard, on Отмена") << "mnuMaster1" << Keys{Qt::SHIFT | Qt::Key_Tab} << "Command2"
                                            << QString() << true;
    QTest::newRow("table wizard, in the row count")
        << "mnuTable" << Keys{Qt::Key_0} << "Text1" << "<table border=\"\" align=\"center\"" << true;
    QTest::newRow("table wizard, in the alignment list")
        << "mnuTable" << Keys{Qt::Key_0, Qt::Key_Tab, Qt::Key_Tab} << "Combo1" << "</table>" << true;
    QTest::newRow("picture wizard, a file chosen in the list")
        << "mnuSrc" << Keys{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down} << "File1" << "<img src=\"" << true;
    // The one row where Enter must leave the wizard open: it goes up to the parent folder instead.
    QTest::newRow("picture wizard, in the folders: opens one")
        << "mnuSrc" << Keys{Qt::Key_Tab, Qt::Key_Up} << "Dir1" << QString() << false;
}

// Enter presses Вставить wherever the focus is in a wizard; on Отмена it
// cancels, and in the folder list it opens the folder.
void TestAccessibility::enterInWizards()
{
    QFETCH(QString, opener);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, focus);
    QFETCH(QString, inserted);
    QFETCH(bool, closes);
    Form1 &form = *form_;
    const QString before = form.richTextBox()->text();
    bool closed = false;
    driver_->next<QDialog>([&](QDialog *dialog) {
        // Keys and focus belong to the active window, so the wizard has to be active before any
        // key is pressed.
        QVERIFY(becomesActive(dialog));
        for (QKeyCombination key : keys)
            pressKey(dialog, key);
        // Checked before Enter, so that a changed tab order fails here and not as a puzzling
        // result of Enter in another field.
        QCOMPARE(focusName(), focus);
        // Wizards without a folder list give null here; the pointer is used further down just in
        // the row that expects the focus in that list.
        auto *folders = dialog->findChild<DirListBox *>("Dir1");
        // The path is taken before Enter, which changes it: from /a/b the list has to go to /a.
        const QString folder = folders ? folders->path() : QString();
        pressKey(dialog, Qt::Key_Return);
        // Read straight after Enter and before the reject() below, so it tells what the key did
        // and not what the test did.
        closed = !dialog->isVisible();
        if (focus == "Dir1") {
            QCOMPARE(folders->path(), QFileInfo(folder).path());
            // Enter has left this wizard open, so the test has to close it itself.
            dialog->reject();
        }
    });
    openFrom(&form, opener);
    QTRY_VERIFY(driver_->done());
    QCOMPARE(closed, closes);
    const QString after = form.richTextBox()->text();
    if (inserted.isEmpty())
        QCOMPARE(after, before);
    else
        QVERIFY2(after.contains(inserted), qPrintable(after));
}

// The .moc file is included after this because the class with Q_OBJECT is declared in a source
// file, and its generated code needs the full declaration.
TESSARIN_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
