#include "app/form1.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct Entry {
    QString text;
    QString toolTip;
    bool operator==(const Entry &) const = default;
};

// A shown main window whose files lie in a folder of the test's own.
struct ShownForm {
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    ~ShownForm() { form.document()->setModified(false); }

    QMenu *fileMenu() const { return form.findChild<QMenu *>("mnuFile"); }
    QMenu *recentMenu() const { return form.findChild<QMenu *>("mnuRecentFiles"); }
    // The submenu's entries, as the user sees them when the file menu opens.
    QList<Entry> entries() const
    {
        fileMenu()->popup(QPoint(0, 0));
        QList<Entry> found;
        for (const QAction *action : recentMenu()->actions())
            found.append({action->text(), action->toolTip()});
        fileMenu()->close();
        return found;
    }
    void openByMenu(const QString &path, ModalDriver &driver)
    {
        driver.chooseFile(path);
        form.findChild<QAction *>("mnuOpen")->trigger();
    }
    void chooseEntry(int index)
    {
        fileMenu()->popup(QPoint(0, 0));
        const QList<QAction *> actions = recentMenu()->actions();
        fileMenu()->close();
        QVERIFY(index < actions.size());
        actions.at(index)->trigger();
    }

    Form1 form;
};

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedAndSavedFiles();
    void theLastTen();
    void choosingOpens();
    void missingFileLeavesTheList();
    void sharedByTheWindows();

private:
    QString file(const QString &name, const QByteArray &bytes = "<p>x</p>\r\n") const;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ModalDriver> driver_;
};

void TestRecentFiles::init()
{
    QSettings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    driver_ = std::make_unique<ModalDriver>();
}

void TestRecentFiles::cleanup()
{
    QVERIFY2(driver_->deviations().isEmpty(), qPrintable(driver_->deviations()));
    driver_.reset();
}

QString TestRecentFiles::file(const QString &name, const QByteArray &bytes) const
{
    const QString path = dir_->filePath(name);
    writeAll(path, bytes);
    return path;
}

// Opened and saved files are listed newest first, by name, with the whole
// path as tooltip, after the menu's own entries.
void TestRecentFiles::openedAndSavedFiles()
{
    ShownForm f;
    const QList<QAction *> fileEntries = f.fileMenu()->actions();
    QVERIFY(fileEntries.indexOf(f.recentMenu()->menuAction())
            > fileEntries.indexOf(f.form.findChild<QAction *>("mnuExit")));
    QVERIFY(f.entries().isEmpty());
    QVERIFY(!f.recentMenu()->menuAction()->isEnabled());

    const QString opened = file("открыт.html");
    f.openByMenu(opened, *driver_);
    QCOMPARE(f.entries(), (QList<Entry>{{"&1 открыт.html", opened}}));
    QVERIFY(f.recentMenu()->menuAction()->isEnabled());
    const QString saved = dir_->filePath("сохранён.html");
    driver_->chooseFile(saved);
    f.form.findChild<QAction *>("mnuSaveAs")->trigger();
    QCOMPARE(f.entries(), (QList<Entry>{{"&1 сохранён.html", saved}, {"&2 открыт.html", opened}}));
    // Opened again, a file moves to the top and is listed once.
    f.openByMenu(opened, *driver_);
    QCOMPARE(f.entries(), (QList<Entry>{{"&1 открыт.html", opened}, {"&2 сохранён.html", saved}}));
}

// Alike files, of one size and time, are listed each.
void TestRecentFiles::theLastTen()
{
    ShownForm f;
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    for (int k = 1; k <= 12; ++k) {
        QFile page(file(QString("page%1.html").arg(k)));
        QVERIFY(page.open(QIODevice::ReadWrite));
        QVERIFY(page.setFileTime(time, QFileDevice::FileModificationTime));
        page.close();
        f.openByMenu(page.fileName(), *driver_);
    }
    const QList<Entry> entries = f.entries();
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.first(), (Entry{"&1 page12.html", dir_->filePath("page12.html")}));
    QCOMPARE(entries.at(8).text, QString("&9 page4.html"));
    QCOMPARE(entries.last(), (Entry{"1&0 page3.html", dir_->filePath("page3.html")}));
}

// An entry opens its file in the window, asking first about unsaved changes.
void TestRecentFiles::choosingOpens()
{
    ShownForm f;
    const QString first = file("first.html", "<p>first</p>\r\n");
    f.openByMenu(first, *driver_);
    f.openByMenu(file("second.html"), *driver_);
    QVERIFY(activate(&f.form)); // the dialogs gone, as the window manager does
    typeText(&f.form, "typed");
    driver_->answer(QMessageBox::No);
    TESSARIN_CHECKED(f.chooseEntry(1));
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(f.form.document()->Pathik(), first);
    QCOMPARE(f.form.richTextBox()->text(), QString("<p>first</p>\r\n"));
}

// A file that is gone is taken off the list with a word; the document stays.
void TestRecentFiles::missingFileLeavesTheList()
{
    ShownForm f;
    const QString gone = file("gone.html");
    const QString kept = file("kept.html");
    f.openByMenu(gone, *driver_);
    f.openByMenu(kept, *driver_);
    QVERIFY(activate(&f.form)); // the dialogs gone, as the window manager does
    typeText(&f.form, "typed");
    const QString text = f.form.richTextBox()->text();
    QVERIFY(QFile::remove(gone));
    driver_->answer(QMessageBox::Ok);
    TESSARIN_CHECKED(f.chooseEntry(1));
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].title, QString("Файл не найден"));
    QCOMPARE(driver_->seen[0].text,
             QString("Файла «%1» больше нет. Он убран из списка последних файлов.").arg(gone));
    QCOMPARE(f.entries(), (QList<Entry>{{"&1 kept.html", kept}}));
    QCOMPARE(f.form.richTextBox()->text(), text);
    QCOMPARE(f.form.document()->Pathik(), kept);
}

void TestRecentFiles::sharedByTheWindows()
{
    ShownForm first;
    ShownForm second;
    const QString path = file("page.html");
    first.openByMenu(path, *driver_);
    QCOMPARE(second.entries(), (QList<Entry>{{"&1 page.html", path}}));
}

TESSARIN_TEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
