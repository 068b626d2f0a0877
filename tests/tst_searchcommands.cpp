/*
 * Drives the main window with keys and clicks, as a user would, through Find, Go to line and Find
 * in files. Each test gets a freshly opened window from init(), and cleanup() closes it together
 * with the windows the test opened. A modal dialog blocks the key or click that opens it, so its
 * answer is handed to driver_ beforehand and done() is awaited afterwards. The Find in files tests
 * share two helpers: searchPages() fills in the window and starts the search, and openMatch()
 * opens a row of its results.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "dialogs/findinfiles.h"
#include "dialogs/frmsearch.h"
#include "dialogs/gotoline.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>

// QObject has to stay the first base, as moc requires. The helpers are private but not slots, so
// Qt Test does not run them as tests.
class TestSearchCommands : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findByKeys();
    void goToLine_data();
    void goToLine();
    void findInFilesOpensTheLine();
    void findInFilesOpensInAnUntouchedWindow();
    void findInFilesInAMissingFolder();
    void findInFilesFolderChosen();

private:
    QList<Form1 *> otherWindows() const;
    FindInFiles *searchPages(const QString &folder, const QString &sought);
    void openMatch(FindInFiles *window, int row);
};

void TestSearchCommands::init()
{
    // Cleared before the window opens, so that no remembered search text is there: the first F3 in
    // findByKeys() depends on that.
    QSettings().remove("search");
    open();
}

void TestSearchCommands::cleanup()
{
    // The other windows go first, while form_ still tells them from the test's own. They are
    // marked unmodified so that edits left by a test cannot hold up the closing.
    for (Form1 *other : otherWindows()) {
        other->document()->setModified(false);
        other->close();
    }
    close();
}

// Ctrl+F opens Find as its toolbar button does; F3 is its Next once it has a
// text, and opens it before.
void TestSearchCommands::findByKeys()
{
    box()->setText("ab AB ab");
    pressKey(form_.get(), Qt::CTRL | Qt::Key_Home);
    pressKey(form_.get(), Qt::Key_F3);
    auto *find = form_->findChild<frmSearch *>();
    QVERIFY(find && find->isVisible());
    QCOMPARE(box()->selStart(), 0);
    // The pointer is used again below, so closing must only hide the window; the count of 1 shows
    // that Ctrl+F brings back the same one.
    find->close();
    QTRY_VERIFY(box()->hasFocus());
    pressKey(form_.get(), Qt::CTRL | Qt::Key_F);
    QVERIFY(find->isVisible());
    QCOMPARE(form_->findChildren<frmSearch *>().size(), 1);

    QVERIFY(becomesActive(find));
    typeText(find, "ab");
    QCOMPARE(find->findChild<QLineEdit *>("Text1")->text(), QString("ab"));
    find->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(box()->selStart(), 0);
    QTRY_VERIFY(box()->hasFocus());
    // The text has matches at 0, 3 and 6, as case is ignored. F3 lands on 3, which shows that the
    // button had already taken the match at 0.
    pressKey(form_.get(), Qt::Key_F3);
    QCOMPARE(box()->selStart(), 3);
    QCOMPARE(box()->selLength(), 2);
    pressKey(form_.get(), Qt::Key_F3);
    QCOMPARE(box()->selStart(), 6);
    // Set before the key, since the message box keeps pressKey() from returning until it is
    // answered. The search does not go round here: the match at 6 stays where it is.
    driver_->answer(QMessageBox::Ok);
    pressKey(form_.get(), Qt::Key_F3);
    QTRY_VERIFY(driver_->done());
    QCOMPARE(driver_->seen.front().text, QString("Искомый текст не найден"));
    QCOMPARE(driver_->seen.front().icon, QMessageBox::Warning);
    QCOMPARE(box()->selStart(), 6);
}

void TestSearchCommands::goToLine_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancelled
    QTest::addColumn<int>("caret");
    QTest::newRow("line 3") << "3" << 10;
    QTest::newRow("the last line") << "4" << 15;
    QTest::newRow("a number past the last is not taken") << "9" << 5;
    QTest::newRow("cancelled") << "" << 5;
}

void TestSearchCommands::goToLine()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    box()->setText("one\r\ntwo\r\nsix\r\nten");
    QVERIFY(placeCaret(box(), 5));
    QString title;
    QString label;
    int shown = 0;
    // Runs inside pressKey() below, while the dialog is open. What it sees is kept in locals,
    // because the dialog may be gone when they are compared.
    driver_->next<GoToLine>([&](GoToLine *dialog) {
        title = dialog->windowTitle();
        label = dialog->findChild<QLabel *>()->text();
        auto *number = dialog->findChild<QSpinBox *>("lineNumber");
        shown = number->value();
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        QVERIFY(becomesActive(dialog));
        typeText(dialog, typed);
        dialog->findChild<QPushButton *>("goButton")->click();
    });
    pressKey(form_.get(), Qt::CTRL | Qt::Key_G);
    QTRY_VERIFY(driver_->done());
    QCOMPARE(title, QString("Перейти к строке"));
    QCOMPARE(label, QString("Номер строки (1–4):"));
    QCOMPARE(shown, 2);
    QCOMPARE(box()->selStart(), caret);
    QCOMPARE(box()->selLength(), 0);
}

// The main windows other than the test's own.
QList<Form1 *> TestSearchCommands::otherWindows() const
{
    QList<Form1 *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Form1 *>(widget);
        // A closed window can stay among the top-level widgets until it is deleted, so only
        // visible ones count.
        if (window && window != form_.get() && window->isVisible())
            windows.append(window);
    }
    return windows;
}

// Gives nullptr when the window does not become active or its fields do not hold what was typed,
// so callers must check it. It returns after the click on start without waiting for results.
FindInFiles *TestSearchCommands::searchPages(const QString &folder, const QString &sought)
{
    pressKey(form_.get(), Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    auto *window = form_->findChild<FindInFiles *>();
    if (!window || !becomesActive(window))
        return nullptr;
    // Typed without a click, so the text field must have the focus when the window opens; the
    // comparison below would notice if it went elsewhere.
    typeText(window, sought);
    // The folder field clicked, and typed over.
    QTest::mouseClick(window->findChild<QLineEdit *>("folder"), Qt::LeftButton);
    pressKey(window, Qt::CTRL | Qt::Key_A);
    typeText(window, QDir::toNativeSeparators(folder));
    if (window->findChild<QComboBox *>("findText")->currentText() != sought
        || window->findChild<QLineEdit *>("folder")->text() != QDir::toNativeSeparators(folder))
        return nullptr;
    window->findChild<QPushButton *>("start")->click();
    return window;
}

// Rows count from 0. A failed QVERIFY here leaves only this helper, and the calling test goes on.
void TestSearchCommands::openMatch(FindInFiles *window, int row)
{
    // Back in the window, the first match clicked, then keys in the list.
    QVERIFY(activate(window));
    auto *results = window->findChild<QTreeWidget *>("results");
    QVERIFY(results->topLevelItemCount() > 0);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->topLevelItem(0)).center());
    QCOMPARE(window->focusWidget(), results);
    // Home gives a known starting row, so that as many Downs as row says end on the wanted one.
    pressKey(window, Qt::Key_Home);
    for (int k = 0; k < row; ++k)
        pressKey(window, Qt::Key_Down);
    pressKey(window, Qt::Key_Return);
}

// Windows-1251 and UTF-8 pages are listed by file, line and text; a match
// opens in a new window, and in the window that holds its page once there is one.
void TestSearchCommands::findInFilesOpensTheLine()
{
    const QString a = path("a.html");
    const QString b = path("sub/b.htm");
    writeAll(a, windows1251(QString("<p>Привет, мир</p>\r\n<p>Мир!</p>\r\n")));
    writeAll(b, QString("<html>\n<p>и снова мир</p>\n").toUtf8());
    // The typed text makes this window a changed one, so a match may not take its place.
    typeText(form_.get(), "правка");

    FindInFiles *window = searchPages(dir_->path(), "мир");
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Найти в файлах"));
    auto *results = window->findChild<QTreeWidget *>("results");
    auto *status = window->findChild<QLabel *>("statusLine");
    // Waits for the search to end. Case is ignored, so "Мир!" counts too: two matches in a.html
    // and one in b.htm.
    QTRY_COMPARE(status->text(), QString("Совпадений: 3, в файлах: 2, просмотрено файлов: 2."));
    auto *progress = window->findChild<QProgressBar *>("progress");
    QCOMPARE(progress->value(), progress->maximum());
    QCOMPARE(results->topLevelItemCount(), 3);
    const QList<QStringList> rows{{"a.html", "1", "<p>Привет, мир</p>"},
                                  {"a.html", "2", "<p>Мир!</p>"},
                                  {QDir::toNativeSeparators("sub/b.htm"), "2", "<p>и снова мир</p>"}};
    for (int k = 0; k < 3; ++k) {
        const QTreeWidgetItem *item = results->topLevelItem(k);
        // The outer parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2)}), rows[k]);
    }

    // This window holds changes: the page opens in a window of its own.
    openMatch(window, 2);
    QCOMPARE(otherWindows().size(), 1);
    Form1 *pageB = otherWindows().first();
    QCOMPARE(pageB->document()->Pathik(), b);
    QCOMPARE(pageB->document()->text(), QString("<html>\n<p>и снова мир</p>\n"));
    // "<html>" and its LF take 7 characters, "<p>" 3 more and "и снова " 8, which puts the match
    // at 18.
    QCOMPARE(pageB->richTextBox()->selStart(), 18);
    QCOMPARE(pageB->richTextBox()->selLength(), 3);
    QTRY_VERIFY(pageB->isActiveWindow());
    QVERIFY(pageB->richTextBox()->hasFocus());
    QVERIFY(box()->text().contains("правка"));

    // Its page again: the same window, with its edits.
    typeText(pageB, "!");
    // The "!" has replaced the selected "мир". The row still leads to 18 in the edited text, so
    // the page is not read from disk again.
    openMatch(window, 2);
    QCOMPARE(otherWindows().size(), 1);
    QCOMPARE(pageB->document()->text(), QString("<html>\n<p>и снова !</p>\n"));
    QCOMPARE(pageB->richTextBox()->selStart(), 18);

    openMatch(window, 1);
    QCOMPARE(otherWindows().size(), 2);
}

// A window with nothing but the untouched startup document takes the page.
void TestSearchCommands::findInFilesOpensInAnUntouchedWindow()
{
    writeAll(path("a.html"), QByteArray("<p>one</p>\r\n<p>two</p>"));
    FindInFiles *window = searchPages(dir_->path(), "two");
    QVERIFY(window);
    QTRY_COMPARE(window->findChild<QTreeWidget *>("results")->topLevelItemCount(), 1);
    openMatch(window, 0);
    QVERIFY(otherWindows().isEmpty());
    QCOMPARE(form_->document()->Pathik(), path("a.html"));
    // The first line takes 10 characters and its CR LF 2, then "<p>" 3, so "two" begins at 15.
    QCOMPARE(box()->selStart(), 15);
    QCOMPARE(box()->selLength(), 3);
}

void TestSearchCommands::findInFilesInAMissingFolder()
{
    FindInFiles *window = searchPages(path("nowhere"), "мир");
    QVERIFY(window);
    // Compared without waiting: the message has to be there as soon as the click on start returns.
    QCOMPARE(window->findChild<QLabel *>("statusLine")->text(),
             QString("Папка не найдена: %1").arg(path("nowhere")));
    QCOMPARE(window->findChild<QTreeWidget *>("results")->topLevelItemCount(), 0);
}

void TestSearchCommands::findInFilesFolderChosen()
{
    QDir(dir_->path()).mkdir("страницы");
    const QString folder = path("страницы");
    pressKey(form_.get(), Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    auto *window = form_->findChild<FindInFiles *>();
    QVERIFY(window);
    QString title;
    // Set up before the click on browse, which does not return while the folder dialog is open.
    driver_->next<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        ModalDriver::typeFileName(dialog, folder);
    });
    window->findChild<QPushButton *>("browse")->click();
    QTRY_VERIFY(driver_->done());
    QCOMPARE(title, QString("Папка для поиска"));
    QCOMPARE(window->findChild<QLineEdit *>("folder")->text(), QDir::toNativeSeparators(folder));
}

TESSARIN_TEST_MAIN(TestSearchCommands)
#include "tst_searchcommands.moc"
