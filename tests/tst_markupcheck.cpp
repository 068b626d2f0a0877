/*
 * Drives the markup check and the tidying command through the main window, by keys, clicks and the
 * menu action. The fixture opens a window on a given text; F7 starts a check whose findings arrive
 * later, in a list model and a status bar label, so the tests wait for the label before they read
 * the list. Later edits must move, renew or drop those findings. Tidying asks a modal question
 * first, so its answer is queued before the action is triggered.
 */
#include "app/form1.h"
#include "core/checking/tidyrunner.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "pagewindow.h"
#include "testmain.h"
#include "typing.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextBlock>

namespace {

const QString page = QStringLiteral("<html>\r\n"
                                    "<head><title>Страница</title></head>\r\n"
                                    "<body>\r\n"
                                    "<p><b>жирный</p>\r\n"
                                    "<p>текст</i> и <blinky>x</blinky></p>\r\n"
                                    "<p>рисунок <img src=\"a.gif\"></p>\r\n"
                                    "</body>\r\n"
                                    "</html>");

struct Fixture : PageWindow {
    using PageWindow::PageWindow;
    QTableView *list() const { return form.findChild<QTableView *>("lstMarkup"); }
    QWidget *panel() const { return form.findChild<QWidget *>("MarkupPanel"); }
    QLabel *count() const { return form.statusBar()->findChild<QLabel *>("lblMarkupCount"); }
    QString cell(int row, int column) const { return list()->model()->index(row, column).data().toString(); }
    // The row whose message starts so.
    int rowOf(const QString &message) const
    {
        // Returns the first match from the top. Messages are in column 3; matching their beginning
        // lets a caller leave out the tail of a message.
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (cell(row, 3).startsWith(message))
                return row;
        }
        return -1;
    }
    void checkMarkup()
    {
        pressKey(&form, Qt::Key_F7);
        // The label is looked up again on each try, because it may not exist before the first
        // check, and its text starts so only when the result is in. A timeout returns from this
        // helper alone, not from the test that called it.
        QTRY_VERIFY(count() && count()->text().startsWith("Ошибок"));
    }
    // Reads on from the start of the selection, so it tells what the caret stands before.
    QString textAtCaret(int length) const { return box->text().mid(box->selStart(), length); }
};

} // namespace

class TestMarkupCheck : public QObject
{
    Q_OBJECT
private slots:
    void panelListsFindings();
    void jumpAfterEditAbove_data();
    void jumpAfterEditAbove();
    void editWhileCheckingRestarts();
    void newDocumentDropsFindings();
    void tidyUp_data();
    void tidyUp();
};

void TestMarkupCheck::panelListsFindings()
{
    Fixture f(page);
    const QRect surfaceBefore = f.box->geometry();
    QVERIFY(f.panel()->isHidden());
    f.checkMarkup();
    // One unknown element makes the single error; the other seven of the eight findings are
    // warnings.
    QCOMPARE(f.count()->text(), QString("Ошибок: 1, предупреждений: 7"));
    QVERIFY(f.panel()->isVisible());
    // The panel takes the bottom of the surface's place.
    QCOMPARE(f.box->geometry().top(), surfaceBefore.top());
    // Compared with the geometry taken before the check: together the two widgets must fill
    // exactly the old place, with the panel starting one pixel below the surface.
    QCOMPARE(f.panel()->geometry().bottom(), surfaceBefore.bottom());
    QCOMPARE(f.panel()->geometry().top(), f.box->geometry().bottom() + 1);

    const int row = f.rowOf("<img>: нет атрибута «alt»");
    QVERIFY(row >= 0);
    // In column order: severity, line, column, message and the source line itself.
    const QStringList expected{"Предупреждение", "6", "12", "<img>: нет атрибута «alt»", "<p>рисунок <img src=\"a.gif\"></p>"};
    for (int column = 0; column < int(expected.size()); ++column)
        QCOMPARE(f.cell(row, column), expected.at(column));
    QCOMPARE(f.cell(f.rowOf("неизвестный элемент"), 0), QString("Ошибка"));
    QCOMPARE(f.list()->model()->headerData(1, Qt::Horizontal).toString(), QString("Строка"));

    // The close button hides the panel and gives the surface its place back.
    QTest::mouseClick(f.form.findChild<QWidget *>("cmdCloseMarkup"), Qt::LeftButton);
    QVERIFY(f.panel()->isHidden());
    QCOMPARE(f.box->geometry(), surfaceBefore);
}

void TestMarkupCheck::jumpAfterEditAbove_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("Enter") << false << false;
    QTest::newRow("double click") << true << false;
    QTest::newRow("Enter, tags highlighted") << false << true;
}

// Lines typed above the findings move them: each entry still leads to its tag.
void TestMarkupCheck::jumpAfterEditAbove()
{
    QFETCH(bool, doubleClick);
    QFETCH(bool, highlighted);
    Fixture f(page);
    // Switches highlighting on, then clicks into the text, since the button was clicked last and
    // the keys that follow are meant for the editing surface.
    if (highlighted) {
        QTest::mouseClick(f.form.findChild<QPushButton *>("Check1"), Qt::LeftButton);
        QTest::mouseClick(f.box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    f.checkMarkup();
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    typeText(&f.form, "<!-- top -->");
    pressKey(&f.form, Qt::Key_Return);
    pressKey(&f.form, Qt::Key_Return);

    const int row = f.rowOf("<img>");
    QCOMPARE(f.cell(row, 1), QString("8"));
    QCOMPARE(f.cell(row, 2), QString("12"));
    // The row brought into sight as the user does: a click on the first row,
    // then Down to it.
    QWidget *viewport = f.list()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.list()->visualRect(f.list()->model()->index(0, 3)).center());
    // The Down and Enter keys are meant for the list, so the click must have given it the focus.
    QCOMPARE(f.form.focusWidget(), f.list());
    for (int k = 0; k < row; ++k)
        pressKey(&f.form, Qt::Key_Down);
    // Measured only after the Down presses, because scrolling changes where the row lies in the
    // viewport.
    const QRect rect = f.list()->visualRect(f.list()->model()->index(row, 3));
    QVERIFY(viewport->rect().contains(rect.center()));
    if (doubleClick) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
    } else {
        pressKey(&f.form, Qt::Key_Return);
    }
    // The caret must stand right before the tag at its new place, not at the offset the check
    // found.
    QCOMPARE(f.textAtCaret(4), QString("<img"));
    QTRY_VERIFY(f.box->hasFocus());

    // An edit on the line itself, before the tag, moves the entry along it.
    pressKey(&f.form, Qt::Key_Home);
    // Two characters at the start of the line push the tag from column 12 to 14 without a new
    // check.
    typeText(&f.form, "ab");
    QCOMPARE(f.cell(row, 2), QString("14"));
}

// A check that is still running when the text changes is dropped: what the
// panel shows is the check of the text as it is now.
void TestMarkupCheck::editWhileCheckingRestarts()
{
    // Four thousand more paragraphs make the check long enough for the typing below to come while
    // it still runs. Each goes in before the closing body tag, whose position is searched anew
    // because the previous insertion moved it.
    QString big = page;
    for (int k = 0; k < 4000; ++k)
        big.insert(big.indexOf("</body>"), "<p>Абзац текста, <b>жирный</b> и <i>курсив</i>.</p>\r\n");
    Fixture f(big);
    pressKey(&f.form, Qt::Key_F7);
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    typeText(&f.form, "<foo>");
    QTRY_VERIFY_WITH_TIMEOUT(f.count()->text().startsWith("Ошибок"), 20000);
    // The expected totals come from a direct check of the present text rather than from fixed
    // numbers. Whatever is not an error counts as a warning, as the label has it.
    const std::vector<MarkupFinding> now = TidyRunner::check(f.box->text());
    const auto errors = std::count_if(now.begin(), now.end(), [](const MarkupFinding &finding) {
        return finding.severity == MarkupFinding::Severity::Error;
    });
    QCOMPARE(f.count()->text(), QString("Ошибок: %1, предупреждений: %2").arg(errors).arg(now.size() - errors));
    const int row = f.rowOf("неизвестный элемент <foo>");
    QVERIFY(row >= 0);
    QCOMPARE(f.cell(row, 1), QString("1"));
    QCOMPARE(f.cell(row, 2), QString("1"));
}

void TestMarkupCheck::newDocumentDropsFindings()
{
    Fixture f(page);
    f.checkMarkup();
    // Replacing the whole text leaves the old findings nothing to point at: the list must be empty
    // and the label hidden at once, without waiting.
    f.box->setText("<p>другой</p>");
    QCOMPARE(f.list()->model()->rowCount(), 0);
    QVERIFY(f.count()->isHidden());
}

void TestMarkupCheck::tidyUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // empty: the text stays
    const QString meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";
    const QString tidyPage = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n" + meta
                             + "\r\n<title>Т</title>\r\n</head>\r\n<body>\r\n<p><b>Ёлка</b> €</p>\r\n</body>\r\n</html>";
    QString untidyPage = tidyPage;
    // Only the closing paragraph tag is taken out, so tidying has one line to change, which is the
    // number the question names. The other lines already have the tidied form.
    untidyPage.replace("<p><b>Ёлка</b> €</p>", "<p><b>Ёлка</b> €");
    QTest::newRow("confirmed") << untidyPage << QMessageBox::Yes
                               << "Изменится строк: 1. Привести разметку в порядок?" << tidyPage;
    QTest::newRow("declined") << untidyPage << QMessageBox::No << "Изменится строк: 1. Привести разметку в порядок?"
                              << "";
    // Here and in the last row the box only informs, so it is answered with Ok and the text must
    // stay.
    QTest::newRow("already tidy") << tidyPage << QMessageBox::Ok
                                  << "Разметка уже в порядке: ни одна строка не изменится." << "";
    QTest::newRow("markup Tidy cannot mend") << "<p>a <blinky>b</blinky></p>" << QMessageBox::Ok
                                             << "В разметке есть ошибки, которые не исправляются сами. Исправьте их "
                                                "(Инструменты → «Проверить разметку») и попробуйте снова."
                                             << "";
}

// The cleaned text replaces the page in one undo step, in its own code page
// and line breaks, and only once the user agreed.
void TestMarkupCheck::tidyUp()
{
    QFETCH(QString, text);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    Fixture f(text);
    // Taken before the action, to show below that neither tidying nor refusing to do so alters the
    // document's format.
    const DocumentFormat format = f.form.document()->format();
    ModalDriver driver;
    // Queued before the trigger, because trigger() does not return while the modal box is open.
    driver.answer(answer);
    f.form.findChild<QAction *>("mnuTidyUp")->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.seen.front().title, QString("Привести в порядок"));
    QCOMPARE(driver.seen.front().text, message);
    QCOMPARE(f.form.document()->format(), format);
    if (expected.isEmpty()) {
        // Declined, needless or impossible: the text is the same to the character and the document
        // does not count as changed.
        QCOMPARE(f.box->text(), text);
        QVERIFY(!f.form.document()->isModified());
        return;
    }
    QCOMPARE(f.box->text(), expected);
    QVERIFY(f.form.document()->isModified());
    QVERIFY(activate(&f.form)); // the question gone, as the window manager does
    // A single undo must bring back the whole former text and also the unmodified state, which
    // would fail if the replacement were made of several steps.
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), text);
    QVERIFY(!f.form.document()->isModified());
}

TESSARIN_TEST_MAIN(TestMarkupCheck)
#include "tst_markupcheck.moc"
