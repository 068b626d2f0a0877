/*
 * Runs replace in files through its windows, from typed keys and button clicks to the bytes on
 * disk. For each test init writes pages of different encodings and line breaks, opens one and
 * changes it in the editor. A test that expects the confirmation queues its handler with the
 * driver before calling replaceAll, because the click there starts the run. The status line is
 * polled for the outcome, and then files, backups or the open page are compared as the test needs.
 */
#include "core/document/document.h"
#include "dialogs/findinfiles.h"
#include "dialogs/replaceconfirmation.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Reads the shown text of the top-level rows only, so that a whole list can be compared at once;
// check marks are not part of it.
QList<QStringList> rowsOf(QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(row)->text(column);
        rows << cells;
    }
    return rows;
}

} // namespace

class TestReplaceInFiles : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { close(); }

    void confirmedThenReplaced();
    void fileLeftOutStays();
    void cancelWritesNothing();
    void nothingToReplace();

private:
    // Find in files opened by its keys, its fields typed in, and «Заменить во всех» pressed.
    FindInFiles *replaceAll(const QString &sought, const QString &replacement);
    QLabel *status(FindInFiles *window) const { return window->findChild<QLabel *>(QStringLiteral("statusLine")); }

    // Two matches that differ in case, so a count of 2 shows that the search ignores case here.
    // The page is in windows-1251 with CRLF, b_ in UTF-8 with LF, and both must keep that when
    // rewritten.
    QByteArray a_ = windows1251(QStringLiteral("<p>Привет, мир!</p>\r\n<p>Мир</p>\r\n"));
    QByteArray b_ = QStringLiteral("<p>и снова мир</p>\n").toUtf8();
    QByteArray none_ = windows1251(QStringLiteral("<p>ничего</p>\r\n"));
    QByteArray open_ = windows1251(QStringLiteral("<p>открытый мир</p>\r\n"));
};

void TestReplaceInFiles::init()
{
    open();
    writeAll(path("a.html"), a_);
    writeAll(path("sub/b.htm"), b_);
    writeAll(path("none.html"), none_);
    writeAll(path("open.html"), open_);
    // Holds the sought word but must be neither listed nor written: its name ends in txt.
    writeAll(path("notes.txt"), "мир");
    // A page open in the window, its text changed there.
    driver_->chooseFile(path("open.html"));
    form_->findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
    QVERIFY(activate(form_.get()));
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    // Typed after the last break, so the page has two matches in its window and one on disk.
    typeText(box(), QStringLiteral("мир"));
}

// Returns null when the window does not come up or the replacement did not land in its field, so
// callers check the result first.
FindInFiles *TestReplaceInFiles::replaceAll(const QString &sought, const QString &replacement)
{
    pressKey(form_.get(), Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    auto *window = form_->findChild<FindInFiles *>();
    if (!window || !becomesActive(window))
        return nullptr;
    typeText(window, sought);
    pressKey(window, Qt::Key_Tab);
    typeText(window, replacement);
    pressKey(window, Qt::Key_Tab);
    // Selects whatever folder the field holds, so that typing replaces it.
    pressKey(window, Qt::CTRL | Qt::Key_A);
    typeText(window, QDir::toNativeSeparators(dir_->path()));
    // Shows that the Tab keys led to the expected fields; with another tab order the text would be
    // elsewhere.
    if (window->findChild<QComboBox *>(QStringLiteral("replaceText"))->currentText() != replacement)
        return nullptr;
    window->findChild<QPushButton *>(QStringLiteral("replaceAll"))->click();
    return window;
}

// The files are listed with their counts first; then the closed ones are
// written with backups, the open one changed in its window as one undo step.
void TestReplaceInFiles::confirmedThenReplaced()
{
    driver_->next<ReplaceConfirmation>([](ReplaceConfirmation *confirmation) {
        auto *list = confirmation->findChild<QTreeWidget *>(QStringLiteral("replacedFiles"));
        QCOMPARE(rowsOf(list), (QList<QStringList>{{"a.html", "2", "файл"},
                                                    {"open.html", "2", "открыт в окне"},
                                                    {QDir::toNativeSeparators("sub/b.htm"), "1", "файл"}}));
        QCOMPARE(confirmation->findChild<QLabel *>(QStringLiteral("lblReplaceTotal"))->text(),
                 QStringLiteral("Замен: 5, в файлах: 3."));
        confirmation->findChild<QPushButton *>(QStringLiteral("replaceButton"))->click();
    });
    FindInFiles *window = replaceAll(QStringLiteral("мир"), QStringLiteral("свет"));
    QVERIFY(window);
    // The 3 are the two of a.html and the one of sub/b.htm; the 2 are those of the open page.
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Заменено: 3, записано файлов: 2. "
                                                        "В открытых окнах заменено: 2, в файлах: 1 (не сохранены)."));
    QCOMPARE(readAll(path("a.html")), windows1251(QStringLiteral("<p>Привет, свет!</p>\r\n<p>свет</p>\r\n")));
    QCOMPARE(readAll(path("sub/b.htm")), QStringLiteral("<p>и снова свет</p>\n").toUtf8());
    QCOMPARE(readAll(path("a.html~")), a_);
    QCOMPARE(readAll(path("sub/b.htm~")), b_);
    QCOMPARE(readAll(path("none.html")), none_);
    QVERIFY(!QFile::exists(path("none.html~")));
    QCOMPARE(readAll(path("notes.txt")), QByteArray("мир"));
    // The open page: changed in its window, not on disk; one undo takes it back.
    QCOMPARE(readAll(path("open.html")), open_);
    QCOMPARE(box()->text(), QStringLiteral("<p>открытый свет</p>\r\nсвет"));
    QVERIFY(activate(form_.get()));
    // Takes back both replacements; the word typed in init is an earlier step and stays.
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), QStringLiteral("<p>открытый мир</p>\r\nмир"));
}

void TestReplaceInFiles::fileLeftOutStays()
{
    driver_->next<ReplaceConfirmation>([](ReplaceConfirmation *confirmation) {
        auto *list = confirmation->findChild<QTreeWidget *>(QStringLiteral("replacedFiles"));
        // Leaves out a.html with its 2 matches: 5 in 3 files become 3 in 2.
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(confirmation->findChild<QLabel *>(QStringLiteral("lblReplaceTotal"))->text(),
                 QStringLiteral("Замен: 3, в файлах: 2."));
        confirmation->findChild<QPushButton *>(QStringLiteral("replaceButton"))->click();
    });
    FindInFiles *window = replaceAll(QStringLiteral("мир"), QStringLiteral("свет"));
    QVERIFY(window);
    // Only the start is compared; the 1 is sub/b.htm, as the open page is counted apart.
    QTRY_VERIFY(status(window)->text().startsWith(QStringLiteral("Заменено: 1, записано файлов: 1.")));
    QCOMPARE(readAll(path("a.html")), a_);
    QVERIFY(!QFile::exists(path("a.html~")));
}

void TestReplaceInFiles::cancelWritesNothing()
{
    driver_->next<ReplaceConfirmation>([](ReplaceConfirmation *confirmation) {
        confirmation->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    });
    FindInFiles *window = replaceAll(QStringLiteral("мир"), QStringLiteral("свет"));
    QVERIFY(window);
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Замена отменена, ничего не изменено."));
    QCOMPARE(readAll(path("a.html")), a_);
    QCOMPARE(readAll(path("sub/b.htm")), b_);
    QCOMPARE(box()->text(), QStringLiteral("<p>открытый мир</p>\r\nмир"));
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("replaceAll"))->isEnabled());
}

void TestReplaceInFiles::nothingToReplace()
{
    // No handler is queued, as a run without matches ends with the status line and asks nothing.
    FindInFiles *window = replaceAll(QStringLiteral("нигде"), QStringLiteral("свет"));
    QVERIFY(window);
    QTRY_COMPARE(status(window)->text(), QStringLiteral("Совпадений нет, заменять нечего."));
}

TESSARIN_TEST_MAIN(TestReplaceInFiles)
#include "tst_replaceinfiles.moc"
