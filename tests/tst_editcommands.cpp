/*
 * Checks the editing commands as the user reaches them: menu actions, shortcuts, the surface's own
 * keys and the right-click pop-up. A Fixture shows the window, sets a text with its first
 * character coloured and places a selection; the test then runs a command and compares text,
 * caret, selection and clipboard. The colour of character 0 serves as a marker: it survives a copy
 * and a failed cut, and reads 0 after a cut or paste from the menu. The system clipboard is shared
 * by the tests, so they fill it before a command whose result depends on it.
 */
#include "app/editcommands.h"
#include "app/form1.h"
#include "editor/richtextbox.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

namespace {

// A clipboard on which putText() reports failure and text() has nothing to give, so that both
// directions can be tested without touching the system's clipboard.
class UnusableClipboard : public TextClipboard
{
public:
    bool putText(const QString &) override { return false; }
    QString text() const override { return {}; }
};

// A shown and active main window whose document holds text with one
// coloured character, and a selection made by keys.
struct Fixture {
    Form1 form;
    RichTextBox *box = form.richTextBox();

    Fixture(const QString &text, qint32 start, qint32 length)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setText(text);
        // An empty text has no character 0 to colour. The run refers to a position in the new
        // text, so it follows setText(). Neither call leaves an undo step: undoAndRedo() finds
        // undo disabled at its start.
        if (!text.isEmpty())
            box->setColourRuns({{0, 1, 0x800000, true}});
        QVERIFY(placeCaret(box, start, length));
    }
    QAction *action(const char *name) const { return form.findChild<QAction *>(name); }
};

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void cut_data();
    void cut();
    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void surfacePaste_data();
    void surfacePaste();
    void unusableClipboard();
    void menuKeys_data();
    void menuKeys();
    void popUp_data();
    void popUp();
    void undoAndRedo_data();
    void undoAndRedo();
};

void TestEditCommands::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::newRow("selection at 0") << "abcdef" << 0 << 2 << "cdef";
    QTest::newRow("selection reaching the end") << "abcdef" << 3 << 3 << "abc";
    // The clipboard is written even here: cut() expects text.mid(2, 0), the empty string, in place
    // of "old".
    QTest::newRow("nothing selected") << "abcdef" << 2 << 0 << "abcdef";
    QTest::newRow("across a crlf") << "ab\r\ncd" << 1 << 4 << "ad";
}

void TestEditCommands::cut()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    Fixture f(text, start, length);
    QGuiApplication::clipboard()->setText("old");
    f.action("mnucut")->trigger();
    QCOMPARE(f.box->text(), expected);
    QCOMPARE(clipboardText(), text.mid(start, length));
    QCOMPARE(f.box->selStart(), start);
    QCOMPARE(f.box->selLength(), 0);
    // Cut also updates two fields of the form: startik gets the caret's position and a the
    // remaining text.
    QCOMPARE(f.form.startik, start);
    QCOMPARE(f.form.a, expected);
    QCOMPARE(f.box->colorAt(0), 0u); // coloured afresh: none while highlighting is off
    QTRY_VERIFY(f.box->hasFocus());
    // One undo brings the cut text back.
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), text);
}

void TestEditCommands::copy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("surface"); // the surface's own copy, Ctrl+Insert
    QTest::newRow("nothing selected") << "abcd" << 2 << 0 << false;
    QTest::newRow("crlf kept") << "ab\r\ncd" << 1 << 4 << false;
    for (const bool surface : {false, true}) {
        const QString how = surface ? ", Ctrl+Insert" : ", the menu";
        // Seven characters from position 1 are CR LF, b, LF, c, CR and d: each kind of break lies
        // inside the selection and must come back unconverted.
        QTest::addRow("breaks of every kind%s", qPrintable(how)) << "a\r\nb\nc\rd\n" << 1 << 7 << surface;
        // QTextDocument itself uses U+2029 between blocks and U+FDD0 and U+FDD1 around frames, so
        // the surface has to hold them in another form; the clipboard must get the real
        // characters.
        QTest::addRow("characters held as stand-ins%s", qPrintable(how))
            << QStringLiteral(u"a\u2029b\uFDD0c\uFDD1d") << 1 << 5 << surface;
    }
}

// The clipboard gets the selection as the file holds it.
void TestEditCommands::copy()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, surface);
    Fixture f(text, start, length);
    QGuiApplication::clipboard()->setText("old");
    if (surface)
        pressKey(&f.form, Qt::CTRL | Qt::Key_Insert);
    else
        f.action("mnucopy")->trigger();
    QCOMPARE(clipboardText(), text.mid(start, length));
    QCOMPARE(f.box->text(), text);
    QCOMPARE(f.box->selStart(), start);
    QCOMPARE(f.box->selLength(), length);
    QCOMPARE(f.box->colorAt(0), 0x800000u);
}

void TestEditCommands::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The menu's paste inserts at the selection's start and replaces nothing: "cd" is selected, X
    // goes in at 2, and the caret lands at 2 + 1 = 3.
    QTest::newRow("before the selection, which stays") << "X" << "abXcd" << 3;
    QTest::newRow("crlf counts two") << "x\r\ny" << "abx\r\nycd" << 6;
    // With nothing to insert the text stays, yet the selection is dropped: paste() expects length
    // 0 in this row too.
    QTest::newRow("empty clipboard") << "" << "abcd" << 2;
}

void TestEditCommands::paste()
{
    QFETCH(QString, clipboard);
    Fixture f("abcd", 2, 2);
    if (clipboard.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    f.action("mnupaste")->trigger();
    QTEST(f.box->text(), "expected");
    QTEST(f.box->selStart(), "caret");
    QCOMPARE(f.box->selLength(), 0);
    QCOMPARE(f.box->colorAt(0), 0u); // AddText drops the colouring; paste does not colour
    if (!clipboard.isEmpty()) {
        pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.box->text(), QString("abcd"));
    }
}

void TestEditCommands::surfacePaste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the selection replaced") << "X" << "aXd";
    // LF, CR and CR LF each become CR LF, the line break of this document. Copy, by contrast,
    // converts nothing.
    QTest::newRow("every break the file's kind") << "x\ny\rz\r\n" << "ax\r\ny\r\nz\r\nd";
    QTest::newRow("characters the text document cannot hold kept")
        << QStringLiteral(u"\u2029\uFDD0\uFDD1") << QStringLiteral(u"a\u2029\uFDD0\uFDD1d");
}

// The surface's own paste (Shift+Insert, Ctrl+V, the middle button) puts the
// text in as typed text is, in one undo step.
void TestEditCommands::surfacePaste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    Fixture f("abcd", 1, 2);
    QGuiApplication::clipboard()->setText(clipboard);
    pressKey(&f.form, Qt::SHIFT | Qt::Key_Insert);
    QCOMPARE(f.box->text(), expected);
    // "bc" was replaced, so only "d" follows the caret: for "aXd" that is 3 - 1 = 2.
    QCOMPARE(f.box->selStart(), expected.size() - 1);
    QCOMPARE(f.box->selLength(), 0);
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), QString("abcd"));
}

// A clipboard that cannot be used changes no text: cut keeps the selection,
// paste inserts nothing.
void TestEditCommands::unusableClipboard()
{
    Fixture f("abcd", 1, 2);
    // Separate from the form's own commands, so that the failing clipboard can be passed in. The
    // object takes ownership of it, and f, declared first, outlives both.
    EditCommands commands(f.form, std::make_unique<UnusableClipboard>(), nullptr);
    commands.cut();
    QCOMPARE(f.box->text(), QString("abcd"));
    // The text may go only once the clipboard has taken it; otherwise a failed cut would lose it.
    QCOMPARE(f.box->selStart(), 1);
    QCOMPARE(f.box->selLength(), 2);
    QCOMPARE(f.box->colorAt(0), 0x800000u);
    commands.copy();
    commands.paste();
    QCOMPARE(f.box->text(), QString("abcd"));
    // Comparing the text alone would miss an edit made and then reversed; an unavailable undo
    // shows that there was none.
    QVERIFY(!f.box->document()->isUndoAvailable());
}

void TestEditCommands::menuKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action"); // empty: the surface's own
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << "mnucopy" << "abcd" << 1 << 2 << "bc";
    QTest::newRow("Ctrl+X cuts") << int(Qt::Key_X) << "mnucut" << "ad" << 1 << 0 << "bc";
    // mnupaste inserts before the selection, so "bc" stays; Ctrl+V replaces it and gives "aXd".
    QTest::newRow("Ctrl+P pastes, nothing prints") << int(Qt::Key_P) << "mnupaste" << "aXbcd" << 2
                                                   << 0 << "X";
    QTest::newRow("Ctrl+A selects all") << int(Qt::Key_A) << "mnuall" << "abcd" << 0 << 4 << "X";
    QTest::newRow("Ctrl+V is the surface's paste") << int(Qt::Key_V) << "" << "aXd" << 2 << 0
                                                   << "X";
}

void TestEditCommands::menuKeys()
{
    QFETCH(int, key);
    QFETCH(QString, action);
    Fixture f("abcd", 1, 2);
    QGuiApplication::clipboard()->setText("X");
    // Spies on all four actions show which one the key triggered. QSignalSpy cannot be copied, so
    // the list holds pointers, deleted at the end.
    QList<QSignalSpy *> spies;
    const char *names[] = {"mnucopy", "mnucut", "mnupaste", "mnuall"};
    for (const char *name : names)
        spies.append(new QSignalSpy(f.action(name), &QAction::triggered));
    QVERIFY(f.box->hasFocus());
    pressKey(&f.form, Qt::CTRL | Qt::Key(key));
    QTEST(f.box->text(), "expected");
    QTEST(f.box->selStart(), "start");
    QTEST(f.box->selLength(), "length");
    QTEST(clipboardText(), "clipboard");
    // The named action must fire once and the others not at all. For Ctrl+V the name is empty and
    // matches none, so all counts must be 0: the key did not come through mnupaste.
    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies[i]->count(), action == QLatin1String(names[i]) ? 1 : 0);
    qDeleteAll(spies);
}

void TestEditCommands::popUp_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right button") << Qt::RightButton << true;
    QTest::newRow("left button") << Qt::LeftButton << false;
    QTest::newRow("middle button") << Qt::MiddleButton << false;
}

void TestEditCommands::popUp()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    Fixture f("abcd", 0, 0);
    auto *menu = f.form.findChild<QMenu *>("mnuprav");
    QWidget *viewport = f.box->viewport();
    const QPoint point(40, 30);
    QTest::mouseClick(viewport, button, {}, point);
    if (!opens) {
        QVERIFY(!menu->isVisible());
        return;
    }
    // At 15 twips to a pixel, the offset checked next is 120 / 15 = 8 pixels to the left and 420 /
    // 15 = 28 up.
    QTRY_VERIFY(menu->isVisible());
    // x, y + 1500 twips in the client area: 120 twips left of the pointer
    // and 420 twips above it, as the surface lies at 120, 1920.
    QCOMPARE(viewport->mapToGlobal(point) - menu->pos(), QPoint(120, 420) / 15);
    // The pop-up must be gone before the last check, because activePopupWidget() would return it
    // as well.
    menu->close();

    // The surface's own context menu is gone.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QCoreApplication::sendEvent(viewport, &event);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestEditCommands::undoAndRedo_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z") << true;
    QTest::newRow("menu entries") << false;
}

// Undo and redo come after copy, cut, paste and select all in the Правка menu (so in the
// pop-up too), each enabled only when it can do something.
void TestEditCommands::undoAndRedo()
{
    QFETCH(bool, byKeys);
    Fixture f("abcd", 4, 0);
    QAction *undo = f.action("mnuUndo");
    QAction *redo = f.action("mnuRedo");
    const QList<QAction *> entries = f.form.findChild<QMenu *>("mnuprav")->actions();
    // Positions count from 0 over all the menu's entries, so five stand before undo.
    QCOMPARE(entries.indexOf(undo), 5);
    QCOMPARE(entries.indexOf(redo), 6);
    QCOMPARE(undo->text(), QString("Отменить"));
    QCOMPARE(redo->text(), QString("Повторить"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    typeText(&f.form, "e");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QSignalSpy undone(undo, &QAction::triggered);
    QSignalSpy redone(redo, &QAction::triggered);
    // Runs a step by key or by menu entry, as the row says. The keys are shortcuts of the same
    // actions, so the spies count both ways alike.
    const auto press = [&](QAction *action, QKeyCombination keys) {
        if (byKeys)
            pressKey(&f.form, keys);
        else
            action->trigger();
    };
    press(undo, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), QString("abcd"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    press(redo, Qt::CTRL | Qt::Key_Y);
    QCOMPARE(f.box->text(), QString("abcde"));
    // The second round tries redo's other shortcut, Ctrl+Shift+Z; for the menu row it merely
    // repeats the first.
    press(undo, Qt::CTRL | Qt::Key_Z);
    press(redo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QCOMPARE(f.box->text(), QString("abcde"));
    QCOMPARE(undone.count(), 2);
    QCOMPARE(redone.count(), 2);
}

TESSARIN_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
