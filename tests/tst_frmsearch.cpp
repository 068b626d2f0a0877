/*
 * Checks the Find dialog together with the editor it searches. Fixture shows the main window, sets
 * text and caret, then opens the dialog from the toolbar, in that order, because placing the caret
 * by keys needs an active window. Its click() presses a button and returns the message box that
 * came up, if there was one. The tests then read the selection in the editor, where a match is
 * shown.
 */
#include "app/form1.h"
#include "dialogs/frmsearch.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// A shown main window with a text, the caret put by keys, and its Find
// dialog open and active.
struct Fixture {
    // Declared before box, which is initialised from it.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    frmSearch *dialog = nullptr;

    // A failed check leaves the constructor early with dialog possibly still null, so oneWindow
    // tests the pointer first.
    explicit Fixture(const QString &text, qint32 caret = 0)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setText(text);
        QVERIFY(placeCaret(box, caret));
        form.findChild<QPushButton *>("Command4")->click();
        dialog = form.findChild<frmSearch *>();
        QVERIFY(dialog);
        QVERIFY(becomesActive(dialog));
    }
    QLineEdit *text1() const { return dialog->findChild<QLineEdit *>("Text1"); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }

    // Clicks a button; a message box it opens is read and closed.
    std::optional<ModalDriver::Message> click(const char *name)
    {
        ModalDriver driver;
        // Queued before the click, because a message box would hold up click() until it is
        // answered. When none opens, the answer is simply not used.
        driver.answer(QMessageBox::Ok);
        button(name)->click();
        [&driver] { QCOMPARE(driver.unexpected, QStringList()); }(); // QCOMPARE wants a function without a result
        // No message box came up, which is the normal case for a match.
        if (driver.seen.empty())
            return std::nullopt;
        return driver.seen.front();
    }
};

} // namespace

class TestFrmSearch : public QObject
{
    Q_OBJECT
private slots:
    void findAndNext_data();
    void findAndNext();
    void oneWindow();
    void closingFocusesSurface_data();
    void closingFocusesSurface();
    void highlightingKeepsTheMatch();
};

void TestFrmSearch::findAndNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<int>("caret");          // before the first click
    QTest::addColumn<QStringList>("clicks"); // Command1: Find, Command2: Next
    QTest::addColumn<QList<int>>("starts");  // -1: the not-found message

    const QStringList findNextNext{"Command1", "Command2", "Command2"};
    QTest::newRow("AB ab") << "AB ab" << "ab" << 0 << findNextNext << QList<int>{0, 3, -1};
    // Matches may overlap: Next looks from one character after the start of the current match, not
    // after its end, giving 0, 1, 2 and then nothing.
    QTest::newRow("aaaa") << "aaaa" << "aa" << 0
                          << QStringList{"Command1", "Command2", "Command2", "Command2"}
                          << QList<int>{0, 1, 2, -1};
    // The second word starts at 6, after five letters and a space.
    QTest::newRow("cyrillic, any case") << "Текст ТЕКСТ" << "тЕкСт" << 0 << findNextNext
                                        << QList<int>{0, 6, -1};
    // From caret 4 the match at 3 is already behind, so the next one is at 6. No Find click is
    // needed before Next.
    QTest::newRow("next from the caret, not from find") << "ab ab ab" << "AB" << 4
                                                        << QStringList{"Command2"} << QList<int>{6};
    QTest::newRow("next at the end") << "ab ab" << "ab" << 5 << QStringList{"Command2"}
                                     << QList<int>{-1};
    // The match at 3 begins right at the caret and is passed over; there is none after it, and the
    // search does not wrap to the start.
    QTest::newRow("next at the last match") << "ab ab" << "ab" << 3 << QStringList{"Command2"}
                                            << QList<int>{-1};
    QTest::newRow("find finds nothing") << "abc" << "abd" << 1 << QStringList{"Command1"}
                                        << QList<int>{-1};
    // An empty search text moves the caret from 2 to 0 and selects nothing.
    QTest::newRow("empty text: start of the document") << "abc" << "" << 2
                                                       << QStringList{"Command1"} << QList<int>{0};
    // With no text at all, even the empty search counts as not found.
    QTest::newRow("empty text, empty document") << "" << "" << 0 << QStringList{"Command1"}
                                                << QList<int>{-1};
}

void TestFrmSearch::findAndNext()
{
    QFETCH(QString, text);
    QFETCH(QString, sought);
    QFETCH(int, caret);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, starts);
    Fixture f(text, caret);
    typeText(f.dialog, sought);
    QCOMPARE(f.text1()->text(), sought);
    for (int i = 0; i < clicks.size(); ++i) {
        // Kept from before the click, because a search without a result must leave caret and
        // selection alone.
        const qint32 startBefore = f.box->selStart();
        const qint32 lengthBefore = f.box->selLength();
        const bool find = clicks[i] == "Command1";
        std::optional<ModalDriver::Message> message;
        TESSARIN_CHECKED(message = f.click(clicks[i].toLatin1().constData()));
        if (starts[i] < 0) {
            QVERIFY2(message, "no message");
            QCOMPARE(message->title, QString("Tessarin"));
            QCOMPARE(message->text, QString("Искомый текст не найден"));
            // The text is the same for both buttons, but only Next shows the warning icon.
            QCOMPARE(message->icon, find ? QMessageBox::NoIcon : QMessageBox::Warning);
            QCOMPARE(message->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(f.box->selStart(), startBefore);
            QCOMPARE(f.box->selLength(), lengthBefore);
            QVERIFY(f.dialog->isVisible());
        } else {
            // The message is read only if there is one; an empty optional must not be
            // dereferenced.
            QVERIFY2(!message, qPrintable(message ? message->text : QString()));
            QCOMPARE(f.box->selStart(), starts[i]);
            QCOMPARE(f.box->selLength(), sought.size());
            // The focus moves to the editor through the window system and may arrive late, so this
            // waits. The dialog stays open beside it.
            QTRY_VERIFY(f.box->hasFocus());
            QVERIFY(f.dialog->isVisible());
        }
    }
}

void TestFrmSearch::oneWindow()
{
    Fixture f("abc");
    QVERIFY(f.dialog);
    QCOMPARE(f.dialog->windowTitle(), QString("Найти"));
    QVERIFY(!f.dialog->isModal());
    QCOMPARE(f.dialog->minimumSize(), f.dialog->maximumSize());
    QCOMPARE(f.dialog->findChild<QLabel *>("Label1")->text(), QString("Искать:"));
    QCOMPARE(f.button("Command1")->text(), QString("Найти"));
    QCOMPARE(f.button("Command2")->text(), QString("Следующий"));
    QCOMPARE(f.button("Command3")->text(), QString("Выход"));
    const QPoint screenCentre = f.form.screen()->availableGeometry().center();
    // geometry() leaves out the window frame, so the centre may be off by less than 40 pixels,
    // across and down added together.
    QVERIFY((f.dialog->geometry().center() - screenCentre).manhattanLength() < 40);
    QVERIFY(f.text1()->text().isEmpty());

    // The toolbar button again brings the same window forward, text and all.
    typeText(f.dialog, "b");
    f.form.findChild<QPushButton *>("Command4")->click();
    // Counts the dialogs among the children of the form: a second window would make it 2.
    QCOMPARE(f.form.findChildren<frmSearch *>().size(), 1);
    QCOMPARE(f.text1()->text(), QString("b"));
    QVERIFY(f.dialog->isVisible());

    // Closed and opened again, it starts empty.
    f.button("Command3")->click();
    QVERIFY(!f.dialog->isVisible());
    f.form.findChild<QPushButton *>("Command4")->click();
    QCOMPARE(f.form.findChildren<frmSearch *>().size(), 1);
    // This is the pointer from before closing, so the dialog was hidden and shown again, not
    // replaced.
    QVERIFY(f.dialog->isVisible());
    QVERIFY(f.text1()->text().isEmpty());
}

void TestFrmSearch::closingFocusesSurface_data()
{
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("Выход") << true;
    QTest::newRow("close box") << false;
}

void TestFrmSearch::closingFocusesSurface()
{
    QFETCH(bool, byExitButton);
    Fixture f("abc");
    // The focus must first be in the search box, or the check at the end would not prove that it
    // moved.
    QTRY_VERIFY(f.text1()->hasFocus());
    if (byExitButton)
        f.button("Command3")->click();
    else
        f.dialog->close();
    QVERIFY(!f.dialog->isVisible());
    QTRY_VERIFY(f.box->hasFocus());
}

void TestFrmSearch::highlightingKeepsTheMatch()
{
    Fixture f("<b>x</b> find me");
    // The highlight switch is clicked in the main window. Afterwards the dialog is made active
    // again, so that the typed text goes into its search box.
    QVERIFY(activate(&f.form));
    f.form.findChild<QPushButton *>("Check1")->click();
    QVERIFY(activate(f.dialog));
    typeText(f.dialog, "FIND");
    std::optional<ModalDriver::Message> message;
    TESSARIN_CHECKED(message = f.click("Command1"));
    QVERIFY(!message);
    // Back in the main window the document is coloured again, the match still selected.
    QTRY_VERIFY(f.form.isActiveWindow());
    // Colouring follows after the window is active, hence the wait. Character 0 belongs to the
    // "<b>" tag, which is coloured and bold.
    QTRY_COMPARE(f.box->colorAt(0), 0x800000u);
    // "<b>x</b>" takes positions 0 to 7 and the space 8, so "find" starts at 9. Colouring must not
    // disturb this selection.
    QCOMPARE(f.box->selStart(), 9);
    QCOMPARE(f.box->selLength(), 4);
    QVERIFY(f.box->boldAt(0));
}

TESSARIN_TEST_MAIN(TestFrmSearch)
#include "tst_frmsearch.moc"
