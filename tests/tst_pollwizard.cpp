/*
 * Checks the HTML of two kinds of poll, one with radio buttons and one with a text area, and the
 * dialog that fills them in. The data-driven tests hand a poll structure to its generator and
 * compare the returned list piece by piece, which pins the order of the pieces as well as their
 * text. The others open frmMaster1 through the form's action, set fields by object name and look
 * at the editor text once the dialog has closed. The string constants and radio() below are shared
 * by both groups, so a change to the generated markup has to be matched there.
 */
#include "app/form1.h"
#include "core/document/startupdocument.h"
#include "core/wizards/pollgenerator.h"
#include "editor/richtextbox.h"
#include "wizards/frmmaster1.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The line ends are CR LF and belong to the pieces; the comparisons are exact, so a bare LF would
// fail.
const QString tableOpening = "<table border=\"1\">\r\n";
const QString centredRow = "<tr><td><center>\r\n";
const QString rowOpening = "<tr><td>\r\n";
const QString rowClosing = "</td></tr>\r\n";
// Closes the last row together with the table, so no rowClosing comes before it.
const QString tableClosing = "</td></tr></table>\r\n";
// Carries the address and subject that the tests enter, so polls using other values cannot be
// compared with it.
const QString formLine = "<form action=\"mailto:me@example.com?subject=Итоги\" Name=\"\" "
                         "enctype=\"text/plain\" method=\"post\">\r\n";

// radio("Да", true) gives an input with value="Да" and checked, followed by the text Да and a line
// break tag. The answer appears twice: as the value sent and as the visible text.
QString radio(const QString &answer, bool checked = false)
{
    return "<input type=\"radio\" name=\"otvet1\" value=\"" + answer + (checked ? "\" checked>" : "\">")
        + answer + "<br>\r\n";
}

// Gives null when no line edit has that name. Parentheses, as in "Option1(0)", are simply part of
// an object name.
QLineEdit *edit(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(name);
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(name);
}

// Finds the label through its buddy link, not its position, so it also proves that the link is
// set. A field without such a label gives an empty string.
QString labelOf(QWidget *field)
{
    // Searches from the top-level window, since the label may sit in a different container from
    // the field.
    for (const QLabel *label : field->window()->findChildren<QLabel *>()) {
        if (label->buddy() == field)
            return label->text();
    }
    return {};
}

QAction *pollAction(Form1 &form)
{
    // The action is looked up by object name and triggered directly, without opening a menu.
    return form.findChild<QAction *>("mnuMaster1");
}

} // namespace

class TestPollWizard : public QObject
{
    Q_OBJECT
private slots:
    void ratingPoll_data();
    void ratingPoll();
    void opinionPoll_data();
    void opinionPoll();
    void insertFromMenu();
    void switchingKindsKeepsEachKindApart();
    void cancelThenReopenShowsDefaults();
    void wrapFromList_data();
    void wrapFromList();
};

void TestPollWizard::ratingPoll_data()
{
    // Each row has five answers, in slot order; an unused slot is an empty string.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("table");
    QTest::addColumn<QStringList>("expected");
    // Has no line end, unlike the rows around it, so the next piece follows directly.
    const QString submit = "<input type=\"submit\" value=\"Жми\">";
    // Slots 2, 4 and 5 are empty and leave no trace, so two buttons remain, the first of them
    // preselected.
    QTest::newRow("two answers in a table")
        << QStringList{"Да", "", "Нет", "", ""} << true
        << QStringList{tableOpening, formLine, centredRow, "Опрос<br>\r\n", rowClosing, rowOpening,
                       radio("Да", true), radio("Нет"), rowClosing, centredRow, submit,
                       tableClosing, "</form>"};
    // The row for the answers is still opened and closed, with nothing in between.
    QTest::newRow("all answers empty: no radio button between the rows")
        << QStringList{"", "", "", "", ""} << true
        << QStringList{tableOpening, formLine, centredRow, "Опрос<br>\r\n", rowClosing, rowOpening,
                       rowClosing, centredRow, submit, tableClosing, "</form>"};
    // Preselection belongs to slot 1 and does not pass to the next filled slot, so neither "Два"
    // nor "Пять" is checked.
    QTest::newRow("answer 1 empty: none preselected")
        << QStringList{"", "Два", "", "", "Пять"} << true
        << QStringList{tableOpening, formLine, centredRow, "Опрос<br>\r\n", rowClosing, rowOpening,
                       radio("Два"), radio("Пять"), rowClosing, centredRow, submit, tableClosing,
                       "</form>"};
    // A single blank counts as an answer, because only an empty string is skipped, and in slot 1
    // it is preselected too. Without a table the row and table pieces all disappear.
    QTest::newRow("table off, blanks and quotes as typed")
        << QStringList{" ", "a\"b", "", "", ""} << false
        << QStringList{formLine, "Опрос<br>\r\n", radio(" ", true), radio("a\"b"), submit,
                       "</form>"};
}

void TestPollWizard::ratingPoll()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, table);
    // Aggregate initialisation goes by position, so this list must follow the order of the
    // members; the empty braces leave the answers blank for the copy below.
    RatingPoll poll{"me@example.com", "Итоги", "Опрос", {}, table, "Жми"};
    // std::copy does no bounds check, so a data row must not hold more answers than the structure
    // has room for.
    std::copy(answers.cbegin(), answers.cend(), poll.answers.begin());
    QTEST(ratingPollPieces(poll), "expected");
}

void TestPollWizard::opinionPoll_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("sender");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("expected");
    // The row count "x" is not a number and still comes out unchanged: sizes are passed on as
    // text.
    const QString textArea =
        "<textarea name=\"textina\" cols=\"40\" rows=\"x\" wrap=\"virtual\">Мнение</textarea><br>";
    const QString senderField = "Отправитель<INPUT TYPE=\"text\" SIZE=\"20\" VALUE=\"Я\" "
                                "name=\"otpravil\">";
    const QString reset = "<input type=\"reset\" value=\"Сброс\">";
    const QString submit = "<input type=\"submit\" value=\"Жми\">";
    // The start shared by the table variants, up to the end of the row with the text area.
    const QStringList head{tableOpening, formLine, centredRow, "Опрос<br>\r\n", rowClosing,
                           rowOpening, textArea, rowClosing};
    // The sender gets a row of its own, while the clear and send buttons share the last one.
    QTest::newRow("table, sender and clear button")
        << true << true << true
        << head + QStringList{rowOpening, senderField, rowClosing, rowOpening, reset, submit,
                              tableClosing, "</form>"};
    // The whole sender row goes, not just its contents, so no empty row is left behind.
    QTest::newRow("table without sender: no sender row")
        << true << false << true
        << head + QStringList{rowOpening, reset, submit, tableClosing, "</form>"};
    QTest::newRow("table without clear button: send button alone")
        << true << true << false
        << head + QStringList{rowOpening, senderField, rowClosing, rowOpening, submit,
                              tableClosing, "</form>"};
    // The fields keep the order they have in the table: text area, sender, clear button, send
    // button.
    QTest::newRow("no table: one line after the title")
        << false << true << true
        << QStringList{formLine, "Опрос<br>\r\n", textArea, senderField, reset, submit, "</form>"};
    // The shortest form: the title, the text area and the send button.
    QTest::newRow("no table, no sender, no clear button")
        << false << false << false
        << QStringList{formLine, "Опрос<br>\r\n", textArea, submit, "</form>"};
}

void TestPollWizard::opinionPoll()
{
    QFETCH(bool, table);
    QFETCH(bool, sender);
    QFETCH(bool, clear);
    OpinionPoll poll;
    poll.address = "me@example.com";
    poll.subject = "Итоги";
    poll.title = "Опрос";
    poll.opinion = "Мнение";
    poll.columns = "40";
    poll.rows = "x";
    poll.wrap = "virtual";
    // The sender, its length and the clear caption are filled in for each row, so the flags alone
    // must decide whether those parts appear.
    poll.sender = "Я";
    poll.senderLength = "20";
    poll.senderItem = sender;
    poll.clearButton = clear;
    poll.table = table;
    poll.clearCaption = "Сброс";
    poll.sendCaption = "Жми";
    QTEST(opinionPollPieces(poll), "expected");
}

void TestPollWizard::insertFromMenu()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    RichTextBox *box = form.richTextBox();
    // Saved before the wizard opens, as the reference for the insertion and the undo.
    const QString before = box->text();
    ModalDriver driver;
    const bool opened = driver.drive<frmMaster1>(pollAction(form), [&](frmMaster1 *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Мастер создания опроса"));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        // The wizard opens centred over the form; the horizontal and vertical offsets together may
        // come to less than 40 pixels.
        QVERIFY((dialog->geometry().center() - form.geometry().center()).manhattanLength() < 40);
        QVERIFY(button(dialog, "Option1(0)")->isChecked());
        // Each kind has its own frame and picture, and those of the other kind are hidden.
        QVERIFY(dialog->findChild<QWidget *>("Frame2(0)")->isVisible());
        QVERIFY(!dialog->findChild<QWidget *>("Frame2(1)")->isVisible());
        QVERIFY(dialog->findChild<QLabel *>("Picture1(0)")->isVisible());
        QVERIFY(!dialog->findChild<QLabel *>("Picture1(1)")->isVisible());
        QVERIFY(!dialog->findChild<QLabel *>("Picture1(0)")->pixmap().isNull());
        QCOMPARE(button(dialog, "Command1")->text(), QString("Вставить"));
        edit(dialog, "Text1")->setText("me@example.com");
        edit(dialog, "Text9")->setText("Итоги");
        edit(dialog, "Text10")->setText("Опрос");
        // Empties one of the preset answers, so four of the five remain in the expected text.
        edit(dialog, "Text4")->clear();
        // Switches the table off, so the expected text below has no table or row tags.
        dialog->findChild<QCheckBox *>("Check1")->setChecked(false);
        button(dialog, "Command1")->click();
        QVERIFY(!dialog->isVisible());
    });
    QVERIFY(opened);
    // The pieces are joined without a separator: line breaks come from the pieces themselves, so
    // </form> directly follows the send button.
    const QString poll = formLine + "Опрос<br>\r\n" + radio("Отличный, лучше нет!", true)
        + radio("Видел получше") + radio("Ужасный") + radio("Хуже нету")
        + "<input type=\"submit\" value=\"Отправить\"></form>";
    // The poll goes in at offset 153, with the text on both sides unchanged.
    QCOMPARE(box->text(), before.left(153) + poll + before.mid(153));
    QCOMPARE(box->selStart(), 153 + poll.size());
    // The whole poll goes in as one undo step, although it is generated in pieces.
    box->undo();
    QCOMPARE(box->text(), before);
}

void TestPollWizard::switchingKindsKeepsEachKindApart()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster1>(pollAction(form), [&](frmMaster1 *dialog) {
        button(dialog, "Option1(1)")->click();
        // The two kinds exclude each other, so choosing one releases the other.
        QVERIFY(!button(dialog, "Option1(0)")->isChecked());
        QVERIFY(dialog->findChild<QWidget *>("Frame2(1)")->isVisible());
        QVERIFY(!dialog->findChild<QWidget *>("Frame2(0)")->isVisible());
        QVERIFY(dialog->findChild<QLabel *>("Picture1(1)")->isVisible());
        // Typed for the text area poll and then left behind by switching back; the insertion must
        // follow the kind selected last.
        edit(dialog, "Text2")->setText("Мнение о сайте");
        button(dialog, "Option1(0)")->click();
        QVERIFY(dialog->findChild<QWidget *>("Frame2(0)")->isVisible());
        button(dialog, "Command1")->click();
    }));
    const QString text = form.richTextBox()->text();
    QVERIFY(text.contains("name=\"otvet1\""));
    QVERIFY(!text.contains("textarea"));
    // Nothing touched the table setting, so this also shows that a table is the default.
    QVERIFY(text.mid(153).startsWith(tableOpening));
}

void TestPollWizard::cancelThenReopenShowsDefaults()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = form.richTextBox()->text();
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster1>(pollAction(form), [&](frmMaster1 *dialog) {
        // Changes the kind, line edits and the list, so the second opening has something of each
        // to reset.
        button(dialog, "Option1(1)")->click();
        edit(dialog, "Text19")->setText("99");
        dialog->findChild<QComboBox *>("Combo1")->setCurrentIndex(2);
        edit(dialog, "Text10")->setText("Изменено");
        // Command2 closes the wizard without inserting.
        button(dialog, "Command2")->click();
    }));
    QCOMPARE(form.richTextBox()->text(), before);
    QVERIFY(driver.drive<frmMaster1>(pollAction(form), [&](frmMaster1 *dialog) {
        // Compares against the preset values, not merely against the edits made above, so the
        // defaults themselves are fixed by this test.
        QVERIFY(button(dialog, "Option1(0)")->isChecked());
        QVERIFY(dialog->findChild<QWidget *>("Frame2(0)")->isVisible());
        QCOMPARE(edit(dialog, "Text10")->text(), QString("Вам понравился сайт?"));
        QCOMPARE(edit(dialog, "Text19")->text(), QString("20"));
        QCOMPARE(dialog->findChild<QComboBox *>("Combo1")->currentIndex(), 0);
        QCOMPARE(edit(dialog, "Text2")->text(), QString("Ваше мнение по поводу..."));
        QCOMPARE(edit(dialog, "Text3")->text(), QString("Отличный, лучше нет!"));
        QCOMPARE(labelOf(edit(dialog, "Text3")), QString("Вариант ответа №1"));
        QCOMPARE(labelOf(edit(dialog, "Text18")),
                 QString("Куда отправлять результаты (например: ivan@example.com)"));
    }));
    // The second visit looks at fields without pressing the insert button, so the text is still
    // the original.
    QCOMPARE(form.richTextBox()->text(), before);
}

void TestPollWizard::wrapFromList_data()
{
    // The position in the list decides the wrap value, so reordering the list would break these
    // rows.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("wrap");
    QTest::newRow("no word wrap") << 0 << "Перенос слов не происходит" << "off";
    QTest::newRow("wrap shown only") << 1 << "Перенос отображается, но в письме его не будет"
                                     << "virtual";
    QTest::newRow("wrap happens") << 2 << "Перенос происходит" << "physical";
}

void TestPollWizard::wrapFromList()
{
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(QString, wrap);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster1>(pollAction(form), [&](frmMaster1 *dialog) {
        button(dialog, "Option1(1)")->click();
        auto *combo = dialog->findChild<QComboBox *>("Combo1");
        // A list that cannot be edited limits the choice to its own entries.
        QVERIFY(!combo->isEditable());
        // Ties the caption to its position before selecting it, so that a caption and a wrap value
        // cannot be swapped unnoticed.
        QCOMPARE(combo->itemText(item), caption);
        combo->setCurrentIndex(item);
        button(dialog, "Command1")->click();
    }));
    // The size of 5 by 5 and the empty text area are the dialog's defaults, as the test changes
    // nothing but the kind and the list. Searching for this one piece leaves the rest of the poll
    // to the other tests.
    QVERIFY(form.richTextBox()->text().contains(
        "<textarea name=\"textina\" cols=\"5\" rows=\"5\" wrap=\"" + wrap + "\"></textarea><br>"));
}

TESSARIN_TEST_MAIN(TestPollWizard)
#include "tst_pollwizard.moc"
