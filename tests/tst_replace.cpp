/*
 * Drives the Replace window with keys and clicks against a shown main window, and checks the
 * document's text, the selection, the marks and the status line. Fixture does the shared setup: it
 * shows the form, sets the text, puts the caret at the start and opens the window with Ctrl+H.
 * Tests then alternate between the two windows, and the helpers activate the right one before
 * sending keys. Positions are text positions, in which a CR LF break counts as two. The search
 * settings are cleared before each test, so the field lists start empty.
 */
#include "app/form1.h"
#include "core/colouring/taghighlighter.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "dialogs/historybox.h"
#include "dialogs/replace.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>

namespace {

// A shown main window with a text, and its Replace window opened by Ctrl+H.
struct Fixture {
    // Declared before box, whose initialiser asks the form for its editor; members are initialised
    // in the order they are declared.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    Replace *window = nullptr;

    // A failed QVERIFY returns from the constructor alone, and the test goes on. If the Replace
    // window was never found, the pointer stays null.
    explicit Fixture(const QString &text)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setText(text);
        // Leaves the caret at 0 with nothing selected, so Ctrl+H opens the window with an empty
        // find field.
        pressKey(&form, Qt::CTRL | Qt::Key_Home);
        pressKey(&form, Qt::CTRL | Qt::Key_H);
        window = form.findChild<Replace *>();
        QVERIFY(window);
        QVERIFY(becomesActive(window));
    }
    QLineEdit *field(const char *name) const
    {
        return window->findChild<QComboBox *>(name)->lineEdit();
    }
    // Clicks into the field, selects what it holds and types over it.
    void type(const char *name, const QString &text) const
    {
        QVERIFY(activate(window));
        QLineEdit *edit = field(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        pressKey(window, Qt::CTRL | Qt::Key_A);
        typeText(window, text);
        // Makes sure that the keys reached this field, so that a later search cannot run on
        // half-typed text.
        QCOMPARE(edit->text(), text);
    }
    // Selects in the main window by keys, as the user does between searches.
    void select(qint32 start, qint32 length)
    {
        QVERIFY(activate(&form));
        QVERIFY(placeCaret(box, start, length));
    }
    // Ctrl+Z in the main window.
    void undo()
    {
        QVERIFY(activate(&form));
        pressKey(&form, Qt::CTRL | Qt::Key_Z);
    }
    void check(const char *option) const { window->findChild<QCheckBox *>(option)->click(); }
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }
    void click(const char *name) const { button(name)->click(); }
    QString status() const { return window->findChild<QLabel *>("statusLine")->text(); }
    std::pair<int, int> selection() const { return {box->selStart(), box->selLength()}; }
    // The marked matches as start, length in text positions.
    QList<std::pair<int, int>> marks() const
    {
        QList<std::pair<int, int>> found;
        const Document *document = form.document();
        for (const auto &mark : box->marks(RichTextBox::MarkKind::SearchMatches)) {
            // The cursor counts a line break as one position, the text counts CR LF as two. In
            // "a\r\nb" the b is at 2 for the cursor and at 3 in the text. Both ends are converted
            // before subtracting, so the length is right too.
            const int start = document->toTextPosition(mark.cursor.selectionStart());
            found.append({start, document->toTextPosition(mark.cursor.selectionEnd()) - start});
        }
        return found;
    }
};

QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int k = 0; k < box->count(); ++k)
        items << box->itemText(k);
    return items;
}

} // namespace

class TestReplace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void window();
    void selectionBecomesTheFindText_data();
    void selectionBecomesTheFindText();
    void find_data();
    void find();
    void invalidExpression();
    void replaceOne();
    void replaceAllIsOneUndoStep();
    void replaceAllInsideTheSelection();
    void marksVisibleMatches_data();
    void marksVisibleMatches();
    void history();
};

void TestReplace::init()
{
    // Drops what an earlier test or run stored; history() compares the lists exactly and would
    // fail on leftovers.
    QSettings().remove("search");
}

void TestReplace::window()
{
    Fixture f("кот");
    QVERIFY(f.window);
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->isModal());
    QCOMPARE(f.window->windowTitle(), QString("Заменить"));
    const QList<std::pair<const char *, QString>> buttons{
        {"findNext", "Найти далее"}, {"findPrevious", "Найти ранее"}, {"replaceOne", "Заменить"},
        {"replaceAll", "Заменить все"}, {"closeButton", "Закрыть"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(f.button(name)->text(), caption);
    const QList<std::pair<const char *, QString>> options{
        {"matchCase", "С учётом регистра"}, {"wholeWord", "Слово целиком"},
        {"regularExpression", "Регулярное выражение"}, {"inSelection", "Выделенный фрагмент"}};
    for (const auto &[name, caption] : options)
        QCOMPARE(f.window->findChild<QCheckBox *>(name)->text(), caption);
    // Focus arrives through the event loop, so it is waited for.
    QTRY_VERIFY(f.field("findText")->hasFocus());

    // The menu entry comes after the edit commands and opens the same window.
    const QList<QAction *> entries = f.form.menus().edit->actions();
    const auto indexOf = [&](const char *name) {
        for (int k = 0; k < entries.size(); ++k) {
            if (entries[k]->objectName() == name)
                return k;
        }
        // The -1 for a missing entry is why the check below asks for mnuall at 0 or later: -1
        // would otherwise pass as coming before mnuReplace. The same check proves mnuReplace
        // present before at() is called.
        return -1;
    };
    QVERIFY(indexOf("mnuall") >= 0 && indexOf("mnuall") < indexOf("mnuReplace"));
    QAction *entry = entries.at(indexOf("mnuReplace"));
    QCOMPARE(entry->text(), QString("Заменить…"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    f.click("closeButton");
    QVERIFY(!f.window->isVisible());
    QTRY_VERIFY(f.box->hasFocus());
    entry->trigger();
    // Closing hides the window and the menu shows it again, so there is still a single one and
    // f.window stays valid.
    QCOMPARE(f.form.findChildren<Replace *>().size(), 1);
    QVERIFY(f.window->isVisible());
}

void TestReplace::selectionBecomesTheFindText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("findText");
    QTest::newRow("within a line") << 4 << 3 << "кот";
    // Positions 4 to 9 hold the word, CR, LF and the first letter of the second line. A selection
    // with a break in it is not taken over.
    QTest::newRow("across a line break") << 4 << 6 << "";
    QTest::newRow("nothing selected") << 4 << 0 << "";
}

void TestReplace::selectionBecomesTheFindText()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, findText);
    // Fixture is not used here: it presses Ctrl+H itself with nothing selected, while this test
    // needs the selection in place before that key.
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    RichTextBox *box = form.richTextBox();
    box->setText("это кот\r\nи пёс");
    QVERIFY(placeCaret(box, start, length));
    pressKey(&form, Qt::CTRL | Qt::Key_H);
    auto *window = form.findChild<Replace *>();
    QVERIFY(window);
    QCOMPARE(window->findChild<QComboBox *>("findText")->currentText(), findText);
}

void TestReplace::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("selected"); // start, length before the clicks
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("starts"); // after each click; -1: not found
    QTest::addColumn<QString>("status");    // after the last click

    const QStringList next3{"findNext", "findNext", "findNext"};
    QTest::newRow("next, then round to the start")
        << "Кот и кот, КОТ" << "кот" << QStringList{} << QList<int>{0, 0} << next3
        << QList<int>{0, 6, 11} << "";
    // The caret at 7 stands inside the second match, which starts at 6, so nothing is left ahead
    // and the search goes on from 0.
    QTest::newRow("next goes round")
        << "кот и кот" << "кот" << QStringList{} << QList<int>{7, 0} << QStringList{"findNext"}
        << QList<int>{0} << "Поиск продолжен с начала документа";
    // From caret 2 the match at 0 counts as previous although it ends at 3, since it starts before
    // the caret. Nothing starts before 0, so the second click goes round to 6.
    QTest::newRow("previous goes round")
        << "кот и кот" << "кот" << QStringList{} << QList<int>{2, 0}
        << QStringList{"findPrevious", "findPrevious"} << QList<int>{0, 6}
        << "Поиск продолжен с конца документа";
    // Position 0 fails on case, 4 is part of a longer word and 14 fails on case. The one match is
    // at 10, so the second click goes round and finds it again.
    QTest::newRow("case and whole word")
        << "Кот котик кот КОТ" << "кот" << QStringList{"matchCase", "wholeWord"} << QList<int>{0, 0}
        << QStringList{"findNext", "findNext"} << QList<int>{10, 10} << "Поиск продолжен с начала документа";
    // The line starts are 0, 3 and 6. After an empty match the search has to step forward, or each
    // click would find the same place.
    QTest::newRow("empty matches move on")
        << "a\r\nb\r\nc" << "^" << QStringList{"regularExpression"} << QList<int>{0, 0} << next3
        << QList<int>{0, 3, 6} << "";
    // The fragment runs from 3 to 8, so it holds the matches at 3 and 6 but not those at 0 and 9.
    // The third click goes back to 3, not to the start of the document.
    QTest::newRow("inside the selection, round to its start")
        << "ab ab ab ab" << "ab" << QStringList{"inSelection"} << QList<int>{3, 5} << next3
        << QList<int>{3, 6, 3} << "Поиск продолжен с начала фрагмента";
    QTest::newRow("not found")
        << "кот" << "пёс" << QStringList{} << QList<int>{1, 0} << QStringList{"findNext"} << QList<int>{-1}
        << "Текст не найден";
}

void TestReplace::find()
{
    QFETCH(QString, text);
    QFETCH(QString, sought);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, starts);
    QFETCH(QString, status);
    Fixture f(text);
    // Selected before the options are ticked, so that inSelection has a fragment to work on. The
    // clicks then move the selection, and the search must still keep to that first fragment.
    TESSARIN_CHECKED(f.select(selected[0], selected[1]));
    for (const QString &option : options)
        f.check(option.toLatin1().constData());
    f.type("findText", sought);
    for (int k = 0; k < clicks.size(); ++k) {
        const auto before = f.selection();
        f.click(clicks[k].toLatin1().constData());
        if (starts[k] < 0) {
            // A search that finds nothing leaves the selection where it was.
            QCOMPARE(f.selection(), before);
        } else {
            QCOMPARE(f.box->selStart(), starts[k]);
            // The one expression sought, "^", matches nothing wide; the other texts are literal,
            // so a match is as long as the text itself.
            QCOMPARE(f.box->selLength(), sought == "^" ? 0 : int(sought.size()));
        }
    }
    QCOMPARE(f.status(), status);
    QVERIFY(f.window->isVisible());
}

// Shown under the field at once, in Russian with its position; nothing is searched.
void TestReplace::invalidExpression()
{
    Fixture f("a(b a(b");
    f.check("regularExpression");
    f.type("findText", "a(b");
    auto *error = f.window->findChild<QLabel *>("patternError");
    QVERIFY(error->isVisible());
    // Positions are counted from 1: the expression has three characters, and the bracket is missed
    // just past them, at 4.
    QCOMPARE(error->text(), QString("Ошибка в выражении, позиция 4: отсутствует закрывающая скобка"));
    for (const char *name : {"findNext", "findPrevious", "replaceOne", "replaceAll"})
        QVERIFY(!f.button(name)->isEnabled());
    // Return starts a search when the expression is valid, as the end of this test shows, so here
    // it must do nothing.
    pressKey(f.window, Qt::Key_Return);
    QCOMPARE(f.selection(), std::make_pair(0, 0));
    QVERIFY(f.marks().isEmpty());
    QCOMPARE(f.form.document()->text(), QString("a(b a(b"));

    // The second click unticks the option. The same characters are now plain text, and Return
    // finds them at 0.
    f.check("regularExpression");
    QVERIFY(!error->isVisible());
    pressKey(f.window, Qt::Key_Return);
    QCOMPARE(f.selection(), std::make_pair(0, 3));
}

void TestReplace::replaceOne()
{
    Fixture f("кот, кот");
    f.type("findText", "кот");
    f.type("replaceText", "пёс");
    f.click("replaceOne"); // nothing selected yet: finds the first
    QCOMPARE(f.form.document()->text(), QString("кот, кот"));
    QCOMPARE(f.selection(), std::make_pair(0, 3));
    // The match is selected now, so it is replaced and the next one, at 5, is selected at once.
    f.click("replaceOne");
    QCOMPARE(f.form.document()->text(), QString("пёс, кот"));
    QCOMPARE(f.selection(), std::make_pair(5, 3));
    QCOMPARE(f.status(), QString("Заменено: 1"));
    f.click("replaceOne");
    QCOMPARE(f.form.document()->text(), QString("пёс, пёс"));
    // The count is per click, so it is 1 again, not 2.
    QCOMPARE(f.status(), QString("Заменено: 1. Других совпадений нет"));
    // Takes back the last replacement alone: each click is its own undo step.
    TESSARIN_CHECKED(f.undo());
    QCOMPARE(f.form.document()->text(), QString("пёс, кот"));
}

// With the tags coloured: the text, the colours, the count, and one Ctrl+Z
// gives back the file byte for byte.
void TestReplace::replaceAllIsOneUndoStep()
{
    const QString text = "<table>\r\n<tr><td>один</td><td>два</td></tr>\r\n"
                         "<tr><td>три</td></tr>\r\n</table>";
    Fixture f(text);
    f.form.findChild<QPushButton *>("Check1")->click();
    const QByteArray before = DocumentCodec::encode(f.form.document()->text(), f.form.document()->format());
    f.check("regularExpression");
    f.type("findText", "<(/?)td>");
    // The group holds the slash of a closing tag or nothing, so one replacement serves both kinds
    // of tag.
    f.type("replaceText", "<\\1th>");
    f.click("replaceAll");
    const QString expected = "<table>\r\n<tr><th>один</th><th>два</th></tr>\r\n"
                             "<tr><th>три</th></tr>\r\n</table>";
    QCOMPARE(f.form.document()->text(), expected);
    // Three cells, each with an opening and a closing tag, make 6.
    QCOMPARE(f.status(), QString("Заменено: 6"));
    // The caret ends up right after the last replaced tag. The search string includes the table's
    // end so that it matches in the last row and not the first.
    QCOMPARE(f.box->selStart(), int(expected.indexOf("</tr>\r\n</table>")));
    // The colours are worked out afresh from the expected text and compared character by character
    // with those in the editor, so a colour left over from the old tags would show.
    const auto runs = TagHighlighter::colourRuns(expected);
    QVERIFY(runs);
    for (const ColourRun &run : *runs) {
        for (qint32 pos = run.start; pos < run.end(); ++pos) {
            QCOMPARE(f.box->colorAt(pos), run.colour);
            QCOMPARE(f.box->boldAt(pos), run.bold);
        }
    }
    QCOMPARE(f.box->colorAt(qint32(expected.indexOf("один"))), 0u);

    TESSARIN_CHECKED(f.undo());
    QCOMPARE(DocumentCodec::encode(f.form.document()->text(), f.form.document()->format()), before);
    // One undo has emptied the history, so neither the six replacements nor the colouring left
    // steps of their own.
    QVERIFY(!f.form.document()->isUndoAvailable());
}

void TestReplace::replaceAllInsideTheSelection()
{
    Fixture f("ab ab\r\nab ab\r\nab ab");
    TESSARIN_CHECKED(f.select(3, 9)); // "ab\r\nab ab"
    f.check("inSelection");
    f.type("findText", "ab");
    f.type("replaceText", "XYZ");
    f.click("replaceAll");
    QCOMPARE(f.form.document()->text(), QString("ab XYZ\r\nXYZ XYZ\r\nab ab"));
    QCOMPARE(f.status(), QString("Заменено: 3"));
    // The fragment grows with its text: three matches, each one character longer, turn the length
    // 9 into 12.
    QCOMPARE(f.selection(), std::make_pair(3, 12));
    // Again within what the selection became.
    f.type("findText", "XYZ");
    f.type("replaceText", "c");
    f.click("replaceAll");
    // Three replacements again, and the first and last "ab" outside the fragment are untouched.
    QCOMPARE(f.form.document()->text(), QString("ab c\r\nc c\r\nab ab"));
}

// Every match in sight is marked, outside the undo history; the marks follow
// scrolling and editing, and go with the window.
void TestReplace::marksVisibleMatches_data()
{
    QTest::addColumn<QString>("otherBreak"); // every second line's
    QTest::newRow("CR LF") << "\r\n";
    // Breaks of two characters and of one alternate here, so text positions cannot be had from the
    // line number by a fixed step.
    QTest::newRow("breaks of several kinds") << "\n";
}

void TestReplace::marksVisibleMatches()
{
    QFETCH(QString, otherBreak);
    QString text;
    for (int line = 0; line < 400; ++line)
        text += QString("строка %1 кот").arg(line) + (line % 2 ? otherBreak : QString("\r\n"));
    Fixture f(text);
    f.form.resize(800, 600);
    f.type("findText", "кот");
    QTRY_VERIFY(!f.marks().isEmpty());
    const auto firstScreen = f.marks();
    // The text has 400 matches; fewer than 100 marks means that those out of sight are left
    // unmarked.
    QVERIFY(firstScreen.size() < 100);
    QCOMPARE(firstScreen.first(), std::make_pair(int(text.indexOf("кот")), 3));
    for (const auto &[start, length] : firstScreen)
        QCOMPARE(f.form.document()->text().mid(start, length), QString("кот"));
    // Marking must not count as an edit: the document stays unmodified and Ctrl+Z has nothing to
    // take back.
    QVERIFY(!f.form.document()->isModified());
    QVERIFY(!f.form.document()->isUndoAvailable());

    f.box->verticalScrollBar()->setValue(f.box->verticalScrollBar()->maximum());
    QTRY_VERIFY(f.marks().last().first == text.lastIndexOf("кот"));

    f.type("findText", "строка 399");
    QTRY_COMPARE(f.marks().size(), 1);
    f.click("closeButton");
    QVERIFY(f.marks().isEmpty());
}

// The last texts are offered in the fields' lists, in another window too.
void TestReplace::history()
{
    {
        // The block destroys this form before the next is made, so the lists below can only come
        // from what was stored.
        Fixture f("альфа бета");
        f.type("findText", "альфа");
        f.click("findNext");
        f.type("findText", "бета");
        f.type("replaceText", "гамма");
        f.click("replaceAll");
        QCOMPARE(f.field("findText")->text(), QString("бета"));
    }
    Fixture again("");
    // Newest first: the text of the last search stands above the earlier one.
    QCOMPARE(itemsOf(again.window->findChild<QComboBox *>("findText")), QStringList({"бета", "альфа"}));
    QCOMPARE(itemsOf(again.window->findChild<QComboBox *>("replaceText")), QStringList({"гамма"}));
    // The old texts are offered in the list, but the field itself starts empty.
    QVERIFY(again.field("findText")->text().isEmpty());
}

TESSARIN_TEST_MAIN(TestReplace)
#include "tst_replace.moc"
