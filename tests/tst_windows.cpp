/*
 * Checks how several main windows live together in one program: titles, separate documents and
 * Find dialogs, the question on closing, remembered places, and settings and lists that one window
 * takes over from another. Windows come from Form1::openWindow() or Ctrl+Shift+N, and
 * mainWindows() finds them again among the top-level widgets. A ModalDriver answers the modal
 * dialogs and has to be told its answer before the action that opens one. Settings are cleared
 * before each test, and cleanup() closes what a test left open. Data rows carry a Shown function
 * that reads one setting's effect from a window.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "dialogs/replace.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include <functional>

namespace {

// The main windows that are open, oldest first.
QList<Form1 *> mainWindows()
{
    QList<Form1 *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A window that is closed but not yet destroyed is hidden, so it no longer counts as open.
        if (auto *form = qobject_cast<Form1 *>(widget); form && form->isVisible())
            windows.append(form);
    }
    return windows;
}

// Looks the action up by object name anywhere in the form, and returns when what it started has
// run, modal dialogs included.
void trigger(Form1 *form, const char *name)
{
    form->findChild<QAction *>(name)->trigger();
}

// What a window shows of a setting.
using Shown = std::function<QVariant(Form1 &)>;

// The entry of one of the window's menus.
QAction *menuEntry(Form1 &form, const char *menu, const char *name)
{
    // Looks at the direct entries of one menu, so this also checks that the entry stands in that
    // menu. The result is null when it does not.
    for (QAction *action : form.findChild<QMenu *>(menu)->actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

// The texts as the menu holds them, with the & that marks the access key, so expected texts have
// to contain it too.
QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

// The items of the list alone; what is typed in the field but not yet added is not among them.
QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int k = 0; k < box->count(); ++k)
        items << box->itemText(k);
    return items;
}

QVariant checked(Form1 &form, const char *menu, const char *name)
{
    return menuEntry(form, menu, name)->isChecked();
}

// The window's Replace, opened by Ctrl+H.
Replace *replaceOf(Form1 &form)
{
    // The keys go to the active window, so the form is made active first. Null means that the form
    // or its Replace did not become active, and the caller has to check for it.
    if (!activate(&form))
        return nullptr;
    pressKey(&form, Qt::CTRL | Qt::Key_H);
    auto *window = form.findChild<Replace *>();
    return window && becomesActive(window) ? window : nullptr;
}

// Clicks into a field of the dialog and types over what it holds.
void typeInto(QWidget *dialog, const char *field, const QString &text)
{
    QVERIFY(activate(dialog));
    QLineEdit *edit = dialog->findChild<QComboBox *>(field)->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    // With everything selected, the first typed letter replaces the old text, also when the field
    // already held something. A failed QVERIFY above leaves this helper only.
    pressKey(dialog, Qt::CTRL | Qt::Key_A);
    typeText(dialog, text);
}

// The part of the divided area that belongs to the source: sizes of 300 and 700 give 0.3. The area
// has to be shown and laid out before, for two sizes of 0 have no share.
double sourceShare(Form1 &form)
{
    const QList<int> sizes = form.findChild<QSplitter *>("documentArea")->sizes();
    return double(sizes.value(0)) / (sizes.value(0) + sizes.value(1));
}

} // namespace

// Lets a Shown travel in a test's data table, through addColumn and QFETCH. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(Shown)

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
    void settingFollowed_data();
    void settingFollowed();
    void listsFollowed();
    void divisionFollowed();
    void oldKeysRead_data();
    void oldKeysRead();

private:
    // A window, and a second one opened from it by Ctrl+Shift+N.
    void openTwo();

    // Made anew by init(), which also removes the folder of the test before it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ModalDriver> driver_;
    // Set by openTwo() and not owned here. They are of use only in a test that called it, until
    // cleanup() closes the windows.
    Form1 *first_ = nullptr;
    Form1 *second_ = nullptr;
};

void TestWindows::init()
{
    // Places, choices and lists are kept in the settings, so what one test stored would change how
    // the next test's windows open.
    QSettings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    driver_ = std::make_unique<ModalDriver>();
}

void TestWindows::cleanup()
{
    QVERIFY2(driver_->deviations().isEmpty(), qPrintable(driver_->deviations()));
    for (Form1 *form : mainWindows()) {
        // A changed document would make close() ask whether to save, and no answer is prepared for
        // that here.
        form->document()->setModified(false);
        form->close();
    }
    // The driver goes only after the last window has closed, so it is still there for a dialog
    // that closing might bring up.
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
    // The file is named before the entry is triggered, for the dialog is modal and the title is
    // compared as soon as trigger() returns.
    driver_->chooseFile(dir_->filePath("страница.html"));
    trigger(form, "mnuSaveAs");
    QCOMPARE(form->windowTitle(), QString("страница.html — Tessarin V1.0"));
    QVERIFY(activate(form)); // the dialog gone, as the window manager does
    typeText(form, "y");
    QCOMPARE(form->windowTitle(), QString("*страница.html — Tessarin V1.0"));
    // Undone back to what was saved, the document is unchanged again.
    pressKey(form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(form->windowTitle(), QString("страница.html — Tessarin V1.0"));
    // The undo just before made the document unchanged, so opening another file needs no answer
    // about saving.
    writeAll(dir_->filePath("other.htm"), "<p>other</p>\r\n");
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
    // Typed before the second window opens, so that the comparison below would notice if the new
    // window took over the first one's text.
    typeText(first, "first");
    QCOMPARE(first->findChild<QAction *>("mnuNewWindow")->text(), QString("Новое окно"));
    pressKey(first, Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTRY_COMPARE(mainWindows().size(), 2);
    // Takes whichever window is not the first, so the order of the list does not matter.
    Form1 *second = mainWindows().at(1) == first ? mainWindows().at(0) : mainWindows().at(1);
    QVERIFY(QTest::qWaitForWindowActive(second));
    QCOMPARE(second->richTextBox()->text(), StartupDocument::text());
    QCOMPARE(second->richTextBox()->selStart(), StartupDocument::caret);
    QVERIFY(second->document() != first->document());
    QCOMPARE(second->windowTitle(), QString("Без имени — Tessarin V1.0"));
    typeText(second, "s");
    // The caret of the startup document stands on the empty line inside the body, so typed text
    // lands there without a click. Each window must hold its own letters.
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
    // The second dialog is destroyed with its window. The QPointer turns null then, which is what
    // the wait after mnuExit looks for; a plain pointer would be left dangling.
    QPointer<QDialog> secondFind = second->findChild<QDialog *>("frmSearch");
    QVERIFY(firstFind && secondFind && firstFind != secondFind);
    QVERIFY(firstFind->isVisible() && secondFind->isVisible());
    trigger(second, "mnuExit");
    QTRY_VERIFY(!secondFind);
    // The first window and its dialog must outlive the other pair.
    QCOMPARE(mainWindows(), QList<Form1 *>{first});
    QVERIFY(firstFind->isVisible());
}

// Closing a window asks about its own changes only; the program ends with
// the last window (the real program's end is in smoke_windows.sh).
void TestWindows::closingAsksOnlyAboutItsOwnChanges()
{
    Form1 *changed = Form1::openWindow();
    Form1 *unchanged = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(unchanged));
    QVERIFY(activate(changed)); // clicked by the user
    typeText(changed, "typed");
    trigger(unchanged, "mnuExit");
    QTRY_COMPARE(mainWindows(), QList<Form1 *>{changed});
    // No dialog came up at all: the typed text belongs to the other window.
    QVERIFY(driver_->seen.empty());

    // Cancel keeps the window open with its changes, so the same question can be answered with No
    // afterwards.
    driver_->answer(QMessageBox::Cancel);
    trigger(changed, "mnuExit");
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    QCOMPARE(mainWindows(), QList<Form1 *>{changed});
    driver_->answer(QMessageBox::No);
    // Closed as from the title bar this time, where the menu entry was used before: both ways ask.
    changed->close();
    // Nothing is left open that would keep the program running.
    QTRY_VERIFY(mainWindows().isEmpty());
    for (const QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

// init() has emptied the settings, so no place is stored and the window has to choose for itself.
void TestWindows::firstStartMaximised()
{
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

// Stores a place by closing a window and reads it back from a new one. In the maximised row both
// have to survive: the state, and the normal geometry behind it, which shows once the window is
// put back.
void TestWindows::placeRemembered()
{
    QFETCH(bool, maximised);
    const QRect place(60, 70, 700, 500);
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Without a stored place the window opens maximised, so it is put back before it gets a
    // geometry of its own.
    form->showNormal();
    form->setGeometry(place);
    // A window manager applies the geometry in its own time; closing the window earlier could
    // store another place.
    QTRY_COMPARE(form->geometry(), place);
    if (maximised) {
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
    }
    trigger(form, "mnuExit");
    QTRY_VERIFY(mainWindows().isEmpty());

    Form1 *reopened = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(reopened));
    QCOMPARE(reopened->isMaximized(), maximised);
    // Only showNormal() brings out the geometry kept behind the maximised state.
    if (maximised)
        reopened->showNormal();
    QTRY_COMPARE(reopened->geometry(), place);
}

// A window that would open right over another one opens a little aside.
void TestWindows::newWindowsStepAside()
{
    Form1 *form = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // This window only leaves a normal place in the settings. Without it the next one would open
    // maximised, and there would be no offset to measure.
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
    // With the first window at (60, 70), the second stands at (90, 100) in the same size.
    QCOMPARE(second->geometry().topLeft(), first->geometry().topLeft() + QPoint(30, 30));
    QCOMPARE(second->size(), first->size());
}

// Leaves two windows with equal texts, so what they show can be compared directly. The words are
// misspelled on purpose: the spelling row needs marks that appear or go when its setting changes.
void TestWindows::openTwo()
{
    first_ = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(first_));
    pressKey(first_, Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTRY_COMPARE(mainWindows().size(), 2);
    second_ = mainWindows().value(0) == first_ ? mainWindows().value(1) : mainWindows().value(0);
    QVERIFY(QTest::qWaitForWindowExposed(second_));
    for (Form1 *form : {first_, second_})
        form->richTextBox()->setText("<p>Превет, helo</p>");
}

// Each row names a menu entry and gives a function that reads its effect from the editor, so a
// window that only moved its check mark would fail. The backups row reads the check mark itself.
void TestWindows::settingFollowed_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<Shown>("shown");
    const auto box = [](Form1 &form) { return form.richTextBox(); };
    QTest::newRow("line numbers") << QByteArray("mnuView") << QByteArray("mnuLineNumbers")
                                  << Shown([box](Form1 &form) -> QVariant {
                                         return box(form)->findChild<QWidget *>("lineNumberArea")->isVisible();
                                     });
    QTest::newRow("caret line") << QByteArray("mnuView") << QByteArray("mnuCurrentLine")
                                << Shown([box](Form1 &form) -> QVariant {
                                       return box(form)->marks(RichTextBox::MarkKind::CurrentLine).size();
                                   });
    // The enumeration is turned into an int so that the QVariants of two windows compare by plain
    // value.
    QTest::newRow("word wrap") << QByteArray("mnuView") << QByteArray("mnuWordWrap")
                               << Shown([box](Form1 &form) -> QVariant { return int(box(form)->lineWrapMode()); });
    QTest::newRow("fixed-width font") << QByteArray("mnuView") << QByteArray("mnuFixedFont")
                                      << Shown([box](Form1 &form) -> QVariant { return box(form)->font().family(); });
    QTest::newRow("zoom") << QByteArray("mnuView") << QByteArray("mnuZoomIn")
                          << Shown([box](Form1 &form) -> QVariant { return box(form)->font().pointSize(); });
    QTest::newRow("spelling") << QByteArray("mnuView") << QByteArray("mnuSpelling")
                              << Shown([box](Form1 &form) -> QVariant {
                                     return box(form)->marks(RichTextBox::MarkKind::Spelling).size();
                                 });
    QTest::newRow("backups") << QByteArray("mnuFile") << QByteArray("mnuBackups")
                             << Shown([](Form1 &form) { return checked(form, "mnuFile", "mnuBackups"); });
}

// A choice made in one window's menu shows in the other at once, both ways.
void TestWindows::settingFollowed()
{
    QFETCH(QByteArray, menu);
    QFETCH(QByteArray, entry);
    QFETCH(Shown, shown);
    TESSARIN_CHECKED(openTwo());
    // Both windows must agree before the change, or their agreement afterwards would say little.
    const QVariant before = shown(*second_);
    QCOMPARE(shown(*first_), before);
    QAction *chosen = menuEntry(*first_, menu, entry);
    QAction *follower = menuEntry(*second_, menu, entry);
    QVERIFY(chosen && follower);
    const bool wasChecked = chosen->isChecked();

    chosen->trigger();
    QCOMPARE(follower->isChecked(), chosen->isChecked());
    // One formula for both kinds of entry. A checkable one must have flipped: checked before, true
    // != true gives false. Zoom is not checkable and is never checked: false != false gives false
    // again.
    QCOMPARE(chosen->isChecked(), chosen->isCheckable() != wasChecked);
    // The check marks must agree at once, but the effect may take a moment, so it is waited for.
    // It has to differ from the old value first, for two windows that both did nothing would agree
    // as well.
    QTRY_VERIFY(shown(*second_) != before);
    QTRY_COMPARE(shown(*second_), shown(*first_));

    // Triggering zoom again would enlarge the text further and not take the first step back, so
    // its row ends here.
    if (!follower->isCheckable())
        return;
    // The way back is made in the second window, which shows that neither of the two leads the
    // other.
    follower->trigger();
    QCOMPARE(chosen->isChecked(), wasChecked);
    QTRY_COMPARE(shown(*first_), before);
    QTRY_COMPARE(shown(*second_), before);
}

// A file opened and texts searched for in one window are listed in the
// other's menu and fields at once; what is being typed there stays.
void TestWindows::listsFollowed()
{
    TESSARIN_CHECKED(openTwo());
    const QString page = dir_->filePath("страница.html");
    TESSARIN_CHECKED(writeAll(page, "<p>альфа</p>\r\n"));
    driver_->chooseFile(page);
    menuEntry(*first_, "mnuFile", "mnuOpen")->trigger();
    QCOMPARE(first_->document()->Pathik(), page);
    const QMenu *recent = second_->findChild<QMenu *>("mnuRecentFiles");
    // The entry shows a number as its access key and the file's name without its folder.
    QCOMPARE(textsOf(recent->actions()), QStringList({"&1 страница.html"}));
    QVERIFY(recent->menuAction()->isEnabled());

    // The second window's Replace is opened before the first one searches, so its lists have to
    // change while it is open and cannot simply be filled on opening.
    Replace *otherReplace = replaceOf(*second_);
    QVERIFY(otherReplace);
    // Typed but never searched for, so this text must stay in the field and must not get into the
    // list.
    TESSARIN_CHECKED(typeInto(otherReplace, "findText", "бета"));
    Replace *replace = replaceOf(*first_);
    QVERIFY(replace);
    TESSARIN_CHECKED(typeInto(replace, "findText", "альфа"));
    TESSARIN_CHECKED(typeInto(replace, "replaceText", "гамма"));
    replace->findChild<QPushButton *>("replaceAll")->click();
    // The replacement really ran, so both texts were used and belong in the lists.
    QCOMPARE(first_->richTextBox()->text(), QString("<p>гамма</p>\r\n"));
    auto *otherFind = otherReplace->findChild<QComboBox *>("findText");
    QCOMPARE(itemsOf(otherFind), QStringList({"альфа"}));
    QCOMPARE(otherFind->currentText(), QString("бета"));
    QCOMPARE(itemsOf(otherReplace->findChild<QComboBox *>("replaceText")), QStringList({"гамма"}));
}

// The source and the page beside it divide alike in every window.
void TestWindows::divisionFollowed()
{
    TESSARIN_CHECKED(openTwo());
    for (Form1 *form : {first_, second_}) {
        // Each window shows its page through its own entry; what is followed here is the position
        // of the divider.
        menuEntry(*form, "mnuView", "mnuSplitView")->trigger();
        QVERIFY(form->findChild<QSplitter *>("documentArea")->isVisible());
    }
    auto *area = first_->findChild<QSplitter *>("documentArea");
    // Handle 1 lies between the source and the page. QSplitter also has a handle 0, which is
    // always hidden.
    QSplitterHandle *handle = area->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // A drag of 150 pixels to the left makes the source narrower. The other window must take over
    // the share, not the pixels, to within 0.01, which leaves room for rounding to whole pixels.
    QTest::mouseMove(handle, grip - QPoint(150, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(150, 0));
    QVERIFY(sourceShare(*first_) < 0.45);
    QVERIFY2(qAbs(sourceShare(*second_) - sourceShare(*first_)) < 0.01,
             qPrintable(QString("%1 %2").arg(sourceShare(*first_)).arg(sourceShare(*second_))));

    // Dragged to the edge, the divided window stays as dragged; the other,
    // as a new window would, keeps a tenth for the page.
    const QPoint edge = grip + QPoint(area->width(), 0);
    // The target lies a whole area's width to the right of the grip and so beyond the edge,
    // wherever the divider stands now.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, edge);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, edge);
    QVERIFY(sourceShare(*first_) > 0.95);
    // The dragged window has more than 0.95 for the source, while the other one stops at 0.9.
    QVERIFY2(qAbs(sourceShare(*second_) - 0.9) < 0.01, qPrintable(QString::number(sourceShare(*second_))));
}

// Each row gives a key, the value stored under it, a way to read its effect, and the effect
// expected. The keys are written out in full, so a renamed key makes its row fail instead of
// silently dropping what users have stored.
void TestWindows::oldKeysRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QVariant>("expected");
    // Makes the reading function for a checkable View entry. The lambda keeps only the pointer to
    // the name, which is enough for string literals, as they last as long as the program.
    const auto view = [](const char *name) {
        return Shown([name](Form1 &form) { return checked(form, "mnuView", name); });
    };
    QTest::newRow("line numbers") << "view/lineNumbers" << QVariant(false) << view("mnuLineNumbers") << QVariant(false);
    QTest::newRow("caret line") << "view/currentLine" << QVariant(false) << view("mnuCurrentLine") << QVariant(false);
    QTest::newRow("word wrap") << "view/wordWrap" << QVariant(false) << view("mnuWordWrap") << QVariant(false);
    QTest::newRow("fixed-width font") << "view/fixedFont" << QVariant(true) << view("mnuFixedFont") << QVariant(true);
    QTest::newRow("spelling") << "view/spelling" << QVariant(true) << view("mnuSpelling") << QVariant(true);
    // The stored number is a count of steps, not a size: 3 steps above the usual 12 points give
    // 15.
    QTest::newRow("zoom") << "view/zoom" << QVariant(3)
                          << Shown([](Form1 &form) -> QVariant { return form.richTextBox()->font().pointSize(); })
                          << QVariant(15);
    QTest::newRow("backups") << "files/backups" << QVariant(false)
                             << Shown([](Form1 &form) { return checked(form, "mnuFile", "mnuBackups"); })
                             << QVariant(false);
    // The file does not exist and is listed all the same, so reading the list must not drop such
    // names.
    QTest::newRow("recent files") << "recentFiles" << QVariant(QStringList{"/нет/такого/файла.html"})
                                  << Shown([](Form1 &form) -> QVariant {
                                         return textsOf(form.findChild<QMenu *>("mnuRecentFiles")->actions());
                                     })
                                  << QVariant(QStringList{"&1 файла.html"});
    QTest::newRow("find texts") << "search/findTexts" << QVariant(QStringList{"альфа", "бета"})
                                << Shown([](Form1 &form) -> QVariant {
                                       // When Replace does not open, an empty list comes back, and
                                       // the comparison fails in the ordinary way instead of using
                                       // a null pointer.
                                       Replace *replace = replaceOf(form);
                                       return replace ? itemsOf(replace->findChild<QComboBox *>("findText"))
                                                      : QStringList();
                                   })
                                << QVariant(QStringList{"альфа", "бета"});
    QTest::newRow("replace texts") << "search/replaceTexts" << QVariant(QStringList{"гамма"})
                                   << Shown([](Form1 &form) -> QVariant {
                                          Replace *replace = replaceOf(form);
                                          return replace ? itemsOf(replace->findChild<QComboBox *>("replaceText"))
                                                         : QStringList();
                                      })
                                   << QVariant(QStringList{"гамма"});
}

// What an earlier run kept, under the keys it used, holds for a new window.
void TestWindows::oldKeysRead()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(Shown, shown);
    QFETCH(QVariant, expected);
    // Stored before the window opens, for the test is about what a new window reads at its start.
    QSettings().setValue(key, stored);
    Form1 *form = Form1::openWindow();
    // The rows for find and replace texts press Ctrl+H, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(form));
    // shown may be called several times until the values match, so a row's function has to bear
    // being repeated.
    QTRY_COMPARE(shown(*form), expected);
}

TESSARIN_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
