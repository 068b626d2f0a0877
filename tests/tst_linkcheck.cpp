/*
 * Drives a link audit of a small prepared site through the program's own menu, result tree and
 * message boxes. Except for the test without a folder, the tests go through checkSite(), which
 * opens a page, starts the audit and waits for its totals; finding() then turns a file and a line
 * into a row of the tree. Answers to dialogs are handed to driver_ before the action that brings
 * the dialog up. The page open in form_ is judged by the editor's text, and closed files by their
 * bytes on disk.
 */
#include "core/document/document.h"
#include "dialogs/linkauditwindow.h"
#include "sitefixture.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

QList<Form1 *> otherWindows(Form1 *form)
{
    // The list is a copy, so a caller may close the windows while going through it.
    QList<Form1 *> windows = shownMainWindows();
    windows.removeOne(form);
    return windows;
}

// The totals agree with the tree: 2 findings in the style sheet, 14 in index.html and 1 in the
// page under sub make 17. Two of the five files have none and get no row.
const QString checkedAll = QStringLiteral("Проверено файлов: 5, найдено: 17, можно исправить: 8.");

} // namespace

class TestLinkCheck : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void withoutAFolder();
    void findingsByFile();
    void findingOpensItsPlace();
    void fixesWrittenOnceAgreed();
    void fixesRefused();

private:
    // The site's first page opened, and the audit run from the Инструменты menu.
    LinkAuditWindow *checkSite();
    QLabel *status(LinkAuditWindow *window) const
    {
        return window->findChild<QLabel *>(QStringLiteral("statusLine"));
    }
    // The row of a finding of the file on the line, column 0.
    QModelIndex finding(LinkAuditWindow *window, const QString &file, int line) const;

    // Made anew by init(), so the fixes one test writes do not reach the next.
    std::unique_ptr<SiteFixture> site_;
};

void TestLinkCheck::init()
{
    // Comes first, because the site is written into the folder that dir_ names.
    open();
    site_ = std::make_unique<SiteFixture>(dir_->path());
    site_->write();
}

void TestLinkCheck::cleanup()
{
    // Runs before the fixture's close(), as form_ is still needed to tell the main window from
    // those a test has opened.
    for (Form1 *other : otherWindows(form_.get())) {
        // Marked unmodified so that closing has no unsaved changes to ask about.
        other->document()->setModified(false);
        other->close();
    }
    close();
}

// Returns nullptr when a window does not become active or the audit window is not there, so
// callers check the result before using it.
LinkAuditWindow *TestLinkCheck::checkSite()
{
    driver_->chooseFile(site_->path("index.html"));
    form_->findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
    if (!activate(form_.get()))
        return nullptr;
    form_->findChild<QAction *>(QStringLiteral("mnuCheckLinks"))->trigger();
    auto *window = form_->findChild<LinkAuditWindow *>();
    if (!window || !becomesActive(window))
        return nullptr;
    // On failure QTRY_COMPARE leaves with a bare return, which a function returning a pointer
    // cannot have. The lambda gives it a void function to leave; the failure is still recorded for
    // the test.
    [&] { QTRY_COMPARE(status(window)->text(), checkedAll); }();
    return window;
}

QModelIndex TestLinkCheck::finding(LinkAuditWindow *window, const QString &file, int line) const
{
    const QAbstractItemModel *model = window->findChild<QTreeView *>(QStringLiteral("findings"))->model();
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex fileRow = model->index(top, 0);
        // Top rows read like "index.html (14)". Matching up to the bracket keeps a name from
        // matching a longer one that starts the same way: "index.htm (" does not fit "index.html
        // (14)".
        if (!fileRow.data().toString().startsWith(QDir::toNativeSeparators(file) + QStringLiteral(" (")))
            continue;
        for (int row = 0; row < model->rowCount(fileRow); ++row) {
            // Column 0 of a child row holds the line number. With several findings on one line the
            // first is taken; with none, the invalid index below is returned.
            if (model->index(row, 0, fileRow).data().toInt() == line)
                return model->index(row, 0, fileRow);
        }
    }
    return {};
}

void TestLinkCheck::withoutAFolder()
{
    // No page has been opened here, so the command has no site to check: it explains itself in a
    // message and makes no audit window.
    driver_->answer(QMessageBox::Ok);
    form_->findChild<QAction *>(QStringLiteral("mnuCheckLinks"))->trigger();
    QVERIFY(driver_->done());
    QVERIFY(driver_->seen.at(0).text.contains(QStringLiteral("Открыть папку сайта")));
    QVERIFY(!form_->findChild<LinkAuditWindow *>());
}

void TestLinkCheck::findingsByFile()
{
    LinkAuditWindow *window = checkSite();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Проверка ссылок"));
    const QAbstractItemModel *model = window->findChild<QTreeView *>(QStringLiteral("findings"))->model();
    QStringList files;
    for (int top = 0; top < model->rowCount(); ++top)
        files << model->index(top, 0).data().toString();
    // The whole list is compared, so the order of the files and the number of findings after each
    // name count too.
    QCOMPARE(files, (QStringList{QDir::toNativeSeparators("css/site.css") + " (2)", "index.html (14)",
                                 QDir::toNativeSeparators(QStringLiteral("sub/страница.htm")) + " (1)"}));
    const QModelIndex windows1251 = finding(window, QStringLiteral("index.html"), 13);
    QVERIFY(windows1251.isValid());
    // The escapes are single bytes of Windows-1251: F4 EE F2 EE is "фото" and EA EE F2 is "кот",
    // the same name the explanation gives in readable form.
    QCOMPARE(windows1251.siblingAtColumn(1).data().toString(), QStringLiteral("%F4%EE%F2%EE/%EA%EE%F2.gif"));
    QCOMPARE(windows1251.siblingAtColumn(2).data().toString(),
             QStringLiteral("Имя закодировано в Windows-1251, а файл «%1» назван в UTF-8")
                 .arg(QDir::toNativeSeparators(QStringLiteral("фото/кот.gif"))));
    QCOMPARE(windows1251.siblingAtColumn(3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A missing file has no certain fix: nothing to tick.
    const QModelIndex missing = finding(window, QStringLiteral("index.html"), 11);
    QVERIFY(!(missing.siblingAtColumn(3).flags() & Qt::ItemIsUserCheckable));
    QVERIFY(missing.siblingAtColumn(3).data().toString().isEmpty());
}

// Enter on a finding shows its address in the page: here a page not open,
// in a new window, as the main window holds another.
void TestLinkCheck::findingOpensItsPlace()
{
    LinkAuditWindow *window = checkSite();
    QVERIFY(window);
    auto *list = window->findChild<QTreeView *>(QStringLiteral("findings"));
    list->setFocus();
    // Enter acts on the current row, so the row is chosen before the key is pressed.
    list->setCurrentIndex(finding(window, QStringLiteral("sub/страница.htm"), 3));
    pressKey(list, Qt::Key_Return);
    QTRY_COMPARE(otherWindows(form_.get()).size(), 1);
    Form1 *other = otherWindows(form_.get()).constFirst();
    QCOMPARE(other->document()->Pathik(), site_->path(QStringLiteral("sub/страница.htm")));
    // The selection is the address as the page has it, with its capital letter, and not the
    // corrected one.
    QCOMPARE(other->richTextBox()->selectedText(), QStringLiteral("../Index.html"));
}

void TestLinkCheck::fixesWrittenOnceAgreed()
{
    LinkAuditWindow *window = checkSite();
    QVERIFY(window);
    // Both files are read before the fix, to be compared later with the copies kept under the same
    // name and "~".
    const QByteArray css = readAll(site_->path("css/site.css"));
    const QByteArray page = readAll(site_->path(QStringLiteral("sub/страница.htm")));
    driver_->next<QMessageBox>([](QMessageBox *box) {
        QVERIFY(box->text().startsWith(QStringLiteral("Исправить ссылок: 8 в файлах: 3?")));
        box->button(QMessageBox::Yes)->click();
    });
    window->findChild<QPushButton *>(QStringLiteral("fix"))->click();
    // The site is checked again after the fix: 17 findings less the 8 mended leave 9, with nothing
    // more to fix.
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Исправлено ссылок: 8 в файлах: 3. "
                                                        "Проверено файлов: 5, найдено: 9, можно исправить: 0."));
    // The closed files written in their own code pages, their old bytes kept.
    QCOMPARE(readAll(site_->path(QStringLiteral("sub/страница.htm"))),
             encoded("IBM866", QStringLiteral("<p>Страница в кодировке DOS, очень старая и всё ещё нужная.</p>\r\n"
                                              "<a href=\"../index.html\">Главная</a>\r\n"
                                              "<a href=\"../index.html\">Главная</a>\r\n")));
    QCOMPARE(readAll(site_->path(QStringLiteral("sub/страница.htm~"))), page);
    QCOMPARE(readAll(site_->path("css/site.css~")), css);
    // The address is now escaped as UTF-8, two bytes a letter: D1 84 is "ф", where Windows-1251
    // had the one byte F4.
    QVERIFY(readAll(site_->path("css/site.css")).contains("url(\"../%D1%84%D0%BE%D1%82%D0%BE/%D0%BA%D0%BE%D1%82.gif\")"));
    // The open page changed in its window only, as one undo step.
    QCOMPARE(readAll(site_->path("index.html")), windows1251(SiteFixture::indexPage()));
    const QString fixed = box()->text();
    QVERIFY(fixed.contains(QStringLiteral("<a href=\"news.html?x=1&amp;y=2#archive\">")));
    QVERIFY(form_->document()->isModified());
    // The audit window was in front; the undo key has to go to the main window.
    QVERIFY(activate(form_.get()));
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), SiteFixture::indexPage());
}

// Nothing is written when the user says no, nor into a page edited since.
void TestLinkCheck::fixesRefused()
{
    LinkAuditWindow *window = checkSite();
    QVERIFY(window);
    driver_->answer(QMessageBox::No);
    window->findChild<QPushButton *>(QStringLiteral("fix"))->click();
    QVERIFY(driver_->done());
    // The fix leaves a "~" copy beside a file it writes, so the lack of one shows that the style
    // sheet was not touched.
    QVERIFY(!QFile::exists(site_->path("css/site.css~")));
    QCOMPARE(box()->text(), SiteFixture::indexPage());

    QVERIFY(activate(form_.get()));
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), QStringLiteral("правка"));
    QVERIFY(activate(window));
    driver_->answer(QMessageBox::Yes);
    window->findChild<QPushButton *>(QStringLiteral("fix"))->click();
    // Of the 8 fixes, the 6 for index.html are left out, since its text is no longer the one
    // checked. The other two, one in each closed file, are still made.
    QTRY_VERIFY(status(window)->text().startsWith(
        QStringLiteral("Исправлено ссылок: 2 в файлах: 2. Не исправлено: «index.html»: страница изменилась после "
                       "проверки; проверьте ссылки ещё раз.")));
    QCOMPARE(box()->text(), SiteFixture::indexPage() + QStringLiteral("правка"));
}

TESSARIN_TEST_MAIN(TestLinkCheck)
#include "tst_linkcheck.moc"
