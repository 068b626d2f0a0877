/*
 * Drives the window that recodes a site's files, through its real buttons, and checks the bytes on
 * disk before and after. The tests begin with a newly written site and index.html open in the main
 * window, since openWindow() opens that page before the recode window. The steps depend on each
 * other: a dry run fills the list and enables recoding, and recoding writes the files and enables
 * putting them back. The tests wait for the exact counts in the status line, which tell that a
 * step has ended.
 */
#include "core/document/document.h"
#include "dialogs/recodewindow.h"
#include "sitefixture.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Keyed by name, so a single QCOMPARE of two such maps covers the contents of the whole set of
// files.
QMap<QString, QByteArray> bytesOf(const SiteFixture &site, const QStringList &names)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : names)
        files.insert(name, readAll(site.path(name)));
    return files;
}

// The files a full dry run plans to change. With the two style sheets that need no change they
// make the 6 files counted in plannedAll.
const QStringList recoded{".htaccess", "index.html", "news.html", QStringLiteral("sub/страница.htm")};
const QString plannedAll = QStringLiteral("Файлов: 6; будут перекодированы: 4, без изменений: 2, останутся как есть: 0.");

} // namespace

class TestRecodeSite : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { close(); }

    void dryRunListsEveryFile();
    void recodedThenPutBack();
    void openPageWithChangesLeftAlone();
    void anotherCodePageAsksForAnotherDryRun();

private:
    // The site's first page opened, the window opened from the Инструменты menu.
    RecodeWindow *openWindow();
    void dryRun(RecodeWindow *window, const QString &expected);
    QPushButton *button(RecodeWindow *window, const char *name) const
    {
        return window->findChild<QPushButton *>(QLatin1String(name));
    }
    QLabel *status(RecodeWindow *window) const { return window->findChild<QLabel *>(QStringLiteral("statusLine")); }

    std::unique_ptr<SiteFixture> site_;
};

void TestRecodeSite::init()
{
    // Must come first: dir_, used on the next line, is where the site is written.
    open();
    site_ = std::make_unique<SiteFixture>(dir_->path());
    site_->write();
}

// Gives null when either window fails to become active, so callers check the result before using
// it.
RecodeWindow *TestRecodeSite::openWindow()
{
    // Named before the menu action runs, so that the driver has the file ready when the action
    // asks for one.
    driver_->chooseFile(site_->path("index.html"));
    form_->findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
    if (!activate(form_.get()))
        return nullptr;
    form_->findChild<QAction *>(QStringLiteral("mnuRecodeSite"))->trigger();
    auto *window = form_->findChild<RecodeWindow *>();
    return window && becomesActive(window) ? window : nullptr;
}

// A failed comparison here returns from this function alone, not from the test; callers therefore
// wrap the call in TESSARIN_CHECKED.
void TestRecodeSite::dryRun(RecodeWindow *window, const QString &expected)
{
    button(window, "dryRun")->click();
    QTRY_COMPARE(status(window)->text(), expected);
}

void TestRecodeSite::dryRunListsEveryFile()
{
    RecodeWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("cmbRecodeTo"))->currentText(), QStringLiteral("UTF-8"));
    // Nothing is written before the dry run has shown what will change.
    QVERIFY(!button(window, "recode")->isEnabled());
    QVERIFY(!button(window, "restore")->isEnabled());
    const QMap<QString, QByteArray> before = bytesOf(*site_, recoded);
    TESSARIN_CHECKED(dryRun(window, plannedAll));
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("recodedFiles"));
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        // The four columns become one string, so an empty target column shows as two spaces
        // between the bars. Comparing the whole list also fixes the order of the rows.
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QStringLiteral(" | "));
    }
    QCOMPARE(rows, (QStringList{
                       ".htaccess | Windows-1251 | UTF-8 | AddDefaultCharset windows-1251 → utf-8",
                       QDir::toNativeSeparators("css/print.css") + " | Windows-1251 |  | без изменений",
                       QDir::toNativeSeparators("css/site.css") + " | UTF-8 |  | без изменений",
                       "index.html | Windows-1251 | UTF-8 | Windows-1251 → UTF-8; объявление кодировки windows-1251 → utf-8",
                       "news.html | KOI8-R | UTF-8 | KOI8-R → UTF-8; объявление кодировки koi8-r → utf-8",
                       QDir::toNativeSeparators(QStringLiteral("sub/страница.htm")) + " | CP866 | UTF-8 | CP866 → UTF-8",
                   }));
    QVERIFY(button(window, "recode")->isEnabled());
    // The dry run has planned four changes, yet the files still hold their old bytes.
    QCOMPARE(bytesOf(*site_, recoded), before);
}

// Every file written with its backup, the open page read again; then one
// command puts every file back.
void TestRecodeSite::recodedThenPutBack()
{
    RecodeWindow *window = openWindow();
    QVERIFY(window);
    const QMap<QString, QByteArray> before = bytesOf(*site_, recoded);
    const QString text = box()->text();
    TESSARIN_CHECKED(dryRun(window, plannedAll));
    button(window, "recode")->click();
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Перекодировано файлов: 4."));
    for (const QString &name : recoded) {
        // The backup is the file's name with a tilde added, index.html~ for index.html, and holds
        // the bytes from before recoding.
        QCOMPARE(readAll(site_->path(name + u'~')), before.value(name));
        QVERIFY2(readAll(site_->path(name)) != before.value(name), qPrintable(name));
    }
    // This page was KOI8-R, so finding its words as UTF-8 bytes shows that the letters were
    // converted, not just the declared encoding.
    QVERIFY(readAll(site_->path("news.html")).contains(QStringLiteral("Архив новостей").toUtf8()));
    // The page in the window: read again from its new bytes, its text the same.
    QCOMPARE(form_->document()->format().encoding, TextEncoding::Utf8);
    // replace() changes the string it is called on, so it works on a copy; the untouched text is
    // needed again after the restore.
    QCOMPARE(box()->text(), QString(text).replace("charset=windows-1251", "charset=utf-8"));
    QVERIFY(!form_->document()->isModified());

    QVERIFY(button(window, "restore")->isEnabled());
    // Set before the click, because the question comes up in answer to it. The 4 in the question
    // is the number of files just recoded.
    driver_->next<QMessageBox>([](QMessageBox *box) {
        QVERIFY(box->text().startsWith(QStringLiteral("Вернуть файлов: 4 в тот вид, что был до перекодирования?")));
        box->button(QMessageBox::Yes)->click();
    });
    button(window, "restore")->click();
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Возвращено файлов: 4."));
    QCOMPARE(bytesOf(*site_, recoded), before);
    QCOMPARE(form_->document()->format().encoding, TextEncoding::Windows1251);
    QCOMPARE(box()->text(), text);
    QVERIFY(!button(window, "restore")->isEnabled());
}

void TestRecodeSite::openPageWithChangesLeftAlone()
{
    RecodeWindow *window = openWindow();
    QVERIFY(window);
    // The recode window is active after openWindow(); the keys that follow are meant for the
    // editor.
    QVERIFY(activate(form_.get()));
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), QStringLiteral("правка"));
    // Read after typing but without saving, so this is the page on disk, without the typed word.
    const QByteArray page = readAll(site_->path("index.html"));
    QVERIFY(activate(window));
    // The changed page moves from one count to another: 4 to be recoded becomes 3, 0 left alone
    // becomes 1, and the total stays 6.
    TESSARIN_CHECKED(dryRun(window, QStringLiteral("Файлов: 6; будут перекодированы: 3, без изменений: 2, останутся как есть: 1.")));
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("recodedFiles"));
    const QList<QTreeWidgetItem *> index = list->findItems(QStringLiteral("index.html"), Qt::MatchExactly);
    QCOMPARE(index.size(), 1);
    QCOMPARE(index.first()->text(3), QStringLiteral("останется как есть: открыт в окне с несохранёнными изменениями; "
                                                    "сохраните его или закройте"));
    button(window, "recode")->click();
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Перекодировано файлов: 3."));
    // Both sides of the page are kept: the file has its old bytes, and the editor still ends with
    // the unsaved word.
    QCOMPARE(readAll(site_->path("index.html")), page);
    QVERIFY(box()->text().endsWith(QStringLiteral("правка")));
}

void TestRecodeSite::anotherCodePageAsksForAnotherDryRun()
{
    RecodeWindow *window = openWindow();
    QVERIFY(window);
    TESSARIN_CHECKED(dryRun(window, plannedAll));
    auto *target = window->findChild<QComboBox *>(QStringLiteral("cmbRecodeTo"));
    // The plan was made for UTF-8. A new target makes it stale, so the list empties and recoding
    // is disabled until another dry run.
    target->setCurrentIndex(target->findText(QStringLiteral("KOI8-R")));
    QVERIFY(!button(window, "recode")->isEnabled());
    QCOMPARE(window->findChild<QTreeWidget *>(QStringLiteral("recodedFiles"))->topLevelItemCount(), 0);
}

TESSARIN_TEST_MAIN(TestRecodeSite)
#include "tst_recodesite.moc"
