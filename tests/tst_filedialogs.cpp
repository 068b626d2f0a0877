/*
 * Checks what the file dialogs show: filter texts, listed files, detail columns and starting
 * folder. A test queues its handlers on a ModalDriver first and only then opens the dialog. The
 * handler works on the live QFileDialog, copies what it reads into local variables and rejects the
 * dialog, so the comparisons run after it has closed. Widgets are found by the object names Qt
 * gives them in its own dialog, which a native platform dialog does not have.
 */
#include "app/form1.h"
#include "core/dialogs/propertybag.h"
#include "dialogs/epcmdlg.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Pages, pictures, a text, a subfolder and a file without a suffix whose
// bytes begin like a PNG picture.
class Folder
{
public:
    Folder()
    {
        // Folders are not subject to name filters, so "sub" turns up in the expected list of each
        // filter row.
        QDir(temp_.path()).mkdir("sub");
        // 2048 bytes are exactly 2 KiB, which the size column must show as "2,00 КиБ".
        write("page.html", QByteArray(2048, 'p'));
        write("old.htm", "<p>");
        write("notes.txt", "text");
        for (const char *name : {"pic.jpg", "pic.bmp", "pic.gif"})
            write(name, "picture");
        // 8 signature bytes and 92 zeros make the 100 bytes expected in the size column.
        write("data", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(92, '\0'));
    }
    QString path() const { return temp_.path(); }

private:
    void write(const char *name, const QByteArray &bytes)
    {
        writeAll(temp_.filePath(QString::fromLatin1(name)), bytes);
    }
    // Deletes the folder with its files when it goes out of scope, so a Folder must outlive the
    // dialog that lists it.
    QTemporaryDir temp_;
};

// Goes to the folder as a user does: its path typed into the name box.
bool goTo(QFileDialog *dialog, const QString &folder)
{
    // accept() on the name of a folder enters that folder and leaves the dialog open.
    dialog->findChild<QLineEdit *>("fileNameEdit")->setText(folder);
    // QFileDialog declares accept() protected. The call through the public QDialog one is virtual
    // and still reaches the override.
    static_cast<QDialog *>(dialog)->accept();
    // QDir compares the folders rather than the spelling of their paths. The result is false if
    // the dialog has not arrived before the wait runs out.
    return QTest::qWaitFor([&] { return QDir(dialog->directory()) == QDir(folder); });
}

QStringList filterTexts(QFileDialog *dialog)
{
    QStringList texts;
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    for (int i = 0; i < types->count(); ++i)
        texts << types->itemText(i);
    return texts;
}

// The names the list shows and lets the user choose, once the folder is read.
QStringList shownFiles(QFileDialog *dialog, qsizetype expected)
{
    auto *list = dialog->findChild<QListView *>("listView");
    QStringList names;
    // A shorter list shows in the comparison.
    (void)QTest::qWaitFor([&] {
        // The file model fills in the background, so each poll starts over; otherwise names from
        // earlier polls would pile up.
        names.clear();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            // Files that a filter rules out may stay in the list greyed out, and those do not
            // count as shown.
            if (index.flags() & Qt::ItemIsEnabled)
                names << index.data().toString();
        }
        return names.size() >= expected;
    });
    // Sorted, so that the order of the view does not matter; the expected lists are written in
    // this order.
    names.sort();
    return names;
}

// What the detail view shows of a row: size, type and date.
QStringList details(QFileDialog *dialog, const QString &name)
{
    auto *tree = dialog->findChild<QTreeView *>("treeView");
    const QAbstractItemModel *model = tree->model();
    // Stays empty when the row never appears, and the callers then read empty strings through
    // value().
    QStringList columns;
    (void)QTest::qWaitFor([&] {
        const QModelIndex root = tree->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() != name)
                continue;
            columns = {model->index(row, 1, root).data().toString(),
                       model->index(row, 2, root).data().toString(),
                       model->index(row, 3, root).data().toString()};
            // A row can appear before its file information has been read, so the wait goes on
            // until the type column has text.
            return !columns.at(1).isEmpty();
        }
        return false;
    });
    return columns;
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void filtersShownAsWritten_data();
    void filtersShownAsWritten();
    void columnsInRussianTypesByName();
    void noStartInTheFolderOfAFailedSave();
};

void TestFileDialogs::filtersShownAsWritten_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("files");
    // notes.txt and the file without a suffix are in the folder too and must be missing here.
    QTest::newRow("documents") << "mnuOpen" << QStringList{"HypetText (*.html,*.htm)"}
                               << QStringList{"old.htm", "page.html", "sub"};
    QTest::newRow("pictures, from the palette")
        << "Command6(22)" << QStringList{"Графические файлы(*.bmp,*.gif,*.jpg)"}
        << QStringList{"pic.bmp", "pic.gif", "pic.jpg", "sub"};
}

void TestFileDialogs::filtersShownAsWritten()
{
    QFETCH(QString, opener);
    Folder folder;
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFETCH(QStringList, files);
    QStringList filters;
    QStringList shown;
    ModalDriver driver;
    // Runs while the dialog is open. If goTo fails, shown stays empty and the comparison at the
    // end fails; reject() is reached either way, so the dialog always closes.
    driver.next<QFileDialog>([&](QFileDialog *dialog) {
        filters = filterTexts(dialog);
        if (goTo(dialog, folder.path()))
            shown = shownFiles(dialog, files.size());
        dialog->reject();
    });
    openFrom(&form, opener);
    QVERIFY(driver.done());
    QTEST(filters, "filters");
    QCOMPARE(shown, files);
}

void TestFileDialogs::columnsInRussianTypesByName()
{
    Folder folder;
    epCmDlg component;
    component.ReadProperties(MemoryPropertyBag());
    component.setInitialDir(folder.path());
    // The pattern has to let in "data", which has no suffix.
    component.setFilter("Все|*");
    QStringList sub, page, data;
    ModalDriver driver;
    driver.next<QFileDialog>([&](QFileDialog *dialog) {
        sub = details(dialog, "sub");
        page = details(dialog, "page.html");
        data = details(dialog, "data");
        dialog->reject();
    });
    component.ShowOpen();
    QVERIFY(driver.done());
    // value(0) is the size, value(1) the type and value(2) the date.
    QCOMPARE(sub.value(1), QString("Папка"));
    QCOMPARE(page.value(0), QString("2,00 КиБ"));
    QCOMPARE(page.value(1), QString("Файл HTML"));
    // Told by its name, which has no suffix, not by the picture its bytes begin.
    QCOMPARE(data.value(0), QString("100 байт"));
    QCOMPARE(data.value(1), QString("Файл"));
    // A Latin letter in the date would mean an English month name or AM/PM instead of the Russian
    // form.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QVERIFY2(!page.value(2).isEmpty() && !page.value(2).contains(latin), qPrintable(page.value(2)));
}

void TestFileDialogs::noStartInTheFolderOfAFailedSave()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ModalDriver driver;
    // No file can be created in /proc, so the save is bound to fail. The three steps are used up
    // in this order: the save dialog, the failure message, then the open dialog.
    driver.chooseFile("/proc/tessarin-page.html");
    driver.answer(QMessageBox::Ok); // the failure
    QString startFolder;
    QString proposed;
    driver.next<QFileDialog>([&](QFileDialog *dialog) {
        startFolder = dialog->directory().absolutePath();
        proposed = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        dialog->reject();
    });
    form.findChild<QAction *>("mnuSaveAs")->trigger();
    form.findChild<QAction *>("mnuOpen")->trigger();
    // Comes before front(), which needs at least one message to have been seen.
    QVERIFY2(driver.deviations().isEmpty(), qPrintable(driver.deviations()));
    QVERIFY(driver.seen.front().text.contains("/proc/tessarin-page.html"));
    // The folder of the failed save is dropped, but its file name is still proposed, without the
    // path.
    QCOMPARE(startFolder, QDir::homePath());
    QCOMPARE(proposed, QString("tessarin-page.html"));
}

TESSARIN_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
