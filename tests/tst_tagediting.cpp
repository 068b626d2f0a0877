/*
 * Drives a real editor window by typed keys and menu actions and compares what comes out: the page
 * text with "|" at the caret, the underlined tags and the tooltips. A test builds a Fixture from a
 * marked text, acts on its form, then reads the result back through shown(), marked() or the box.
 * Marks are awaited with the QTRY macros, while text is compared at once. The switch for closing
 * tags is kept in QSettings and so outlives a window; init() clears it, and tests that turn it off
 * rely on that.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "editor/linenumberarea.h"
#include "editor/richtextbox.h"
#include "pagewindow.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QSettings>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

// A window holding text with "|" for the caret, the caret put there by keys.
struct Fixture : PageWindow {
    // The base class gets the text with every "|" taken out, so a page under test cannot hold that
    // character itself.
    explicit Fixture(const QString &withCaret) : PageWindow(QString(withCaret).remove('|'))
    {
        // The index in the marked text is also the index in the clean one, as nothing is removed
        // before the first bar: "x|y" gives 1. Without a bar it is -1 and the caret stays where
        // the window put it.
        const qsizetype caret = withCaret.indexOf('|');
        if (caret >= 0)
            QVERIFY(placeCaret(box, qint32(caret)));
    }
    // Looks the action up by object name and gives null for an unknown one. The tests use the
    // result unchecked, so a renamed action stops them here.
    QAction *action(const char *name) const { return form.findChild<QAction *>(name); }
    // The text with "|" at the caret.
    QString shown() const { return box->text().insert(box->selStart(), '|'); }
    // Gives the marked texts in the order the box keeps them, and the expected lists are compared
    // in that order too.
    QStringList marked(RichTextBox::MarkKind kind) const
    {
        QStringList texts;
        for (const QTextEdit::ExtraSelection &mark : box->marks(kind))
            texts << mark.cursor.selectedText();
        return texts;
    }
    QStringList mistakes() const { return marked(RichTextBox::MarkKind::MarkupMistakes); }
    QStringList pair() const { return marked(RichTextBox::MarkKind::MatchingTags); }
    // The tooltip shown when the pointer rests at a point of a widget.
    static QString toolTipAt(QWidget *widget, QPoint point)
    {
        // The point is in the widget's own coordinates; the event also needs the screen position,
        // which is worked out from it.
        QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
        // sendEvent returns after the widget has handled the event, so the tip can be read
        // straight away with no wait for the hover delay.
        QApplication::sendEvent(widget, &help);
        // Shown as plain text, whatever tags it names.
        return QToolTip::isVisible()
                   ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().replace(QChar::LineSeparator, u'\n')
                   : QString();
    }
};

} // namespace

// Qt Test runs init() before each test and again before each data row, so rows do not inherit the
// closing switch from one another.
class TestTagEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void endTagsAsYouType_data();
    void endTagsAsYouType();
    void onlyTypedKeysClose();
    void closingSwitchedOffAndRemembered();
    void renameFollows_data();
    void renameFollows();
    void renameIsOneUndoStep();
    void matchingPairMarked();
    void mistakesMarked_data();
    void mistakesMarked();
    void mistakesFollowTyping();
    void onlyMistakesInSightMarked();
    void toPartner();
    void selectElement();
    void keysTakenByNothingElse();
};

// With the key gone a new window starts with closing switched on, as endTagsAsYouType() checks.
// matchingPairMarked() and mistakesFollowTyping() end with it off and would otherwise pass that
// on.
void TestTagEditing::init()
{
    QSettings().remove("edit/closeTags");
}

// Both page columns carry the caret mark. In the first row "x|y" with "<b>" typed becomes
// "x<b></b>y" with the caret at 4, between the two tags, which reads "x<b>|</b>y".
void TestTagEditing::endTagsAsYouType_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("start tag closed") << "x|y" << "<b>" << "x<b>|</b>y";
    QTest::newRow("case as typed") << "|" << "<DiV class=\"a\">" << "<DiV class=\"a\">|</DiV>";
    QTest::newRow("> in a quoted value") << "|" << "<a title=\"1 > 0\">" << "<a title=\"1 > 0\">|</a>";
    QTest::newRow("unknown element") << "|" << "<my-box>" << "<my-box>|</my-box>";
    QTest::newRow("void element") << "|" << "<br>" << "<br>|";
    // The "<li>" that follows starts another item and closes nothing, so the new one gets its own
    // end tag.
    QTest::newRow("end tag a page may leave out") << "<ul>|<li>b</ul>" << "<li>" << "<ul><li>|</li><li>b</ul>";
    // Here a "</li>" already follows and is taken as the new tag's, so none is added, although the
    // outer item is then without one.
    QTest::newRow("its end tag left out follows") << "<ul><li>|a</li></ul>" << "<li>" << "<ul><li><li>|a</li></ul>";
    QTest::newRow("self-closing") << "|" << "<span/>" << "<span/>|";
    QTest::newRow("its end tag follows") << "|x</b>" << "<b>" << "<b>|x</b>";
    QTest::newRow("in a comment") << "<!-- | -->" << "<b>" << "<!-- <b>| -->";
    QTest::newRow("in a script") << "<script>|</script>" << "<b>" << "<script><b>|</script>";
    QTest::newRow("in a style") << "<style>|</style>" << "<b>" << "<style><b>|</style>";
    QTest::newRow("script's own end tag") << "|" << "<script>" << "<script>|</script>";
    // From "</" on, the name of the innermost open element and the ">" are filled in, and the
    // caret lands behind them. The rows below vary which element that is and where nothing may be
    // filled in.
    QTest::newRow("</ completes the innermost") << "<div><b>x|" << "</" << "<div><b>x</b>|";
    QTest::newRow("</ in the case written") << "<DIV>x|" << "</" << "<DIV>x</DIV>|";
    QTest::newRow("</ past a closed element") << "<div><b>x</b>|" << "</" << "<div><b>x</b></div>|";
    QTest::newRow("</ with nothing open") << "x|" << "</" << "x</|";
    QTest::newRow("</ in a comment") << "<div><!-- |" << "</" << "<div><!-- </|";
    QTest::newRow("</ in a script") << "<script>x|" << "</" << "<script>x</|";
    QTest::newRow("</ in an attribute value") << "<div><a title=\"|\">" << "</" << "<div><a title=\"</|\">";
    // Typed by hand all the same, an end tag comes out once.
    QTest::newRow("end tag typed whole") << "<div><b>x|" << "</b>" << "<div><b>x</b>|";
    // The ">" of "<b>" has already put "</b>" behind the caret. Typing the end tag by hand must
    // leave one copy and put the caret past it, so that " y" lands outside the element.
    QTest::newRow("element typed whole") << "|" << "<b>x</b> y" << "<b>x</b> y|";
    // A name other than the open element's is kept as typed, and the "</p>" behind the caret stays
    // untouched.
    QTest::newRow("another end tag typed") << "<p>x|</p>" << "</i>" << "<p>x</i>|</p>";
}

// Keys typed into the window, each as the user types it.
void TestTagEditing::endTagsAsYouType()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Fixture f(before);
    // The precondition of the whole table: closing is on without anyone having switched it on.
    QVERIFY(f.action("mnuCloseTags")->isChecked());
    typeText(&f.form, typed);
    QCOMPARE(f.shown(), after);
}

// What the program puts in, pasted text included, writes no end tag.
void TestTagEditing::onlyTypedKeysClose()
{
    Fixture f("|");
    f.form.AddText("<b>");
    QCOMPARE(f.shown(), QString("<b>|"));
    QApplication::clipboard()->setText("<i>");
    pressKey(&f.form, Qt::CTRL | Qt::Key_V);
    QCOMPARE(f.shown(), QString("<b><i>|"));
    // Two elements are open at this point, so a typed "</" would be completed to "</i>". Put in by
    // the program it must stay bare.
    f.form.AddText("</");
    QCOMPARE(f.shown(), QString("<b><i></|"));
}

void TestTagEditing::closingSwitchedOffAndRemembered()
{
    {
        // The inner block destroys this window before the next one opens, so the second can know
        // of the switch only from what was stored.
        Fixture f("|");
        f.action("mnuCloseTags")->trigger();
        QVERIFY(!f.action("mnuCloseTags")->isChecked());
        typeText(&f.form, "<b>x</");
        QCOMPARE(f.shown(), QString("<b>x</|"));
    }
    Fixture next("<b>x|");
    QVERIFY(!next.action("mnuCloseTags")->isChecked());
    typeText(&next.form, "</");
    QCOMPARE(next.shown(), QString("<b>x</|"));
    // Switching back on does not complete the "</" already in the text. The "i>" typed next is
    // kept, though the open element is "b".
    next.action("mnuCloseTags")->trigger();
    typeText(&next.form, "i>");
    QCOMPARE(next.shown(), QString("<b>x</i>|"));
}

// Using "<" for Backspace works as long as no row needs a real "<" typed.
void TestTagEditing::renameFollows_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys"); // "<" stands for Backspace
    QTest::addColumn<QString>("after");
    QTest::newRow("letters added") << "<b|>x</b>" << "ig" << "<big|>x</big>";
    // Two Backspaces take "g" and then "i", so "big" goes through "bi" to "b" and the end tag goes
    // along.
    QTest::newRow("letters taken away") << "<big|>x</big>" << "<<" << "<b|>x</b>";
    // A letter put right after "<" still belongs to the name, although the caret stood before its
    // first letter.
    QTest::newRow("before the name") << "<|b>x</b>" << "a" << "<a|b>x</ab>";
    // The end tag takes over the whole new name: "B" becomes "bi" and not "Bi".
    QTest::newRow("case of its own") << "<b|>x</B>" << "i" << "<bi|>x</bi>";
    // Two end tags of the same name follow; the nearer one is the partner, and the outer pair must
    // stay as it is.
    QTest::newRow("the inner of the same name") << "<div><div|>x</div></div>" << "s"
                                                 << "<div><divs|>x</divs></div>";
    // The space ends the name, so "id" is an attribute and the end tag must not become "</divid>".
    QTest::newRow("an attribute begun") << "<div|>x</div>" << " id" << "<div id|>x</div>";
    QTest::newRow("unclosed element") << "<b|>x" << "i" << "<bi|>x";
}

// Keys go in one at a time, as the end tag has to keep up with single changes and not with a
// finished name.
void TestTagEditing::renameFollows()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    Fixture f(before);
    for (const QChar key : keys) {
        if (key == '<')
            pressKey(&f.form, Qt::Key_Backspace);
        else
            typeText(&f.form, QString(key));
    }
    QCOMPARE(f.shown(), after);
}

// The typed letter and the change it causes in the end tag are undone together. Undone apart, the
// first step back would leave "<bi>" against "</b>". After undo and redo the text alone is
// compared, without the caret.
void TestTagEditing::renameIsOneUndoStep()
{
    Fixture f("<p><b|>x</b></p>");
    typeText(&f.form, "i");
    QCOMPARE(f.shown(), QString("<p><bi|>x</bi></p>"));
    f.action("mnuUndo")->trigger();
    QCOMPARE(f.box->text(), QString("<p><b>x</b></p>"));
    f.action("mnuRedo")->trigger();
    QCOMPARE(f.box->text(), QString("<p><bi>x</bi></p>"));
}

// In this text "<b>" takes positions 6 to 8, "x" is at 9 and "y" at 10. The caret at 10 is in the
// contents and marks nothing, while at 9 it touches the start tag and marks the pair.
void TestTagEditing::matchingPairMarked()
{
    Fixture f("<div>\n<b|>xy</b>\n</div>");
    QTRY_COMPARE(f.pair(), (QStringList{"<b>", "</b>"}));
    QVERIFY(placeCaret(f.box, qint32(f.box->text().indexOf("y"))));
    QTRY_VERIFY(f.pair().isEmpty());
    QVERIFY(placeCaret(f.box, qint32(f.box->text().lastIndexOf("div"))));
    QTRY_COMPARE(f.pair(), (QStringList{"<div>", "</div>"}));
    // Just after a tag counts as in it.
    QVERIFY(placeCaret(f.box, qint32(f.box->text().indexOf("x"))));
    QTRY_COMPARE(f.pair(), (QStringList{"<b>", "</b>"}));
    // Typing follows at once: the start tag's partner is gone.
    f.action("mnuCloseTags")->trigger();
    // Left takes the caret from 9 to 8, between "b" and ">", so the "i" makes "<bi>". Closing is
    // off at this point, and the end tag does not follow the rename.
    pressKey(&f.form, Qt::Key_Left);
    typeText(&f.form, "i");
    QTRY_VERIFY(f.pair().isEmpty());
    // Compared without waiting: once the pair is gone, the mistakes must be up to date as well.
    QCOMPARE(f.mistakes(), (QStringList{"<bi>", "</b>"}));
}

// "marked" lists the underlined tags in page order. An empty list goes with an empty message, and
// mistakesMarked() then stops before the tooltips.
void TestTagEditing::mistakesMarked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("message");
    QTest::newRow("unclosed") << "<div><b>жирный</div>" << QStringList{"<b>"} << "Тэг <b> не закрыт";
    QTest::newRow("closes nothing") << "<p>x</p></I>" << QStringList{"</I>"}
                                    << "Тэг </I> ничего не закрывает: открытого <I> перед ним нет";
    // A heading's end tag closes a heading of another level, so one tag is marked. With "<i>" and
    // "</u>" in mistakesFollowTyping() neither counts as closed by the other and both are marked.
    QTest::newRow("closes another") << "<h2>x</h1>" << QStringList{"</h1>"}
                                    << "Тэг </h1> закрывает тэг <h2>: имена не совпадают";
    QTest::newRow("end tags left out") << "<ul><li>a<li>b</ul><p>c" << QStringList{} << "";
    QTest::newRow("void elements") << "<br><img src=a.gif><hr/>" << QStringList{} << "";
    // Three things that look like tags but are not: "<b" in a comparison, "</div>" in a script's
    // string and "<i>" in a comment.
    QTest::newRow("tags in a script and a comment")
        << "<script>if (a <b) x = '</div>';</script><!-- <i> -->" << QStringList{} << "";
}

void TestTagEditing::mistakesMarked()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    QFETCH(QString, message);
    Fixture f(text);
    QTRY_COMPARE(f.mistakes(), marked);
    // The code below takes the first mark, so it needs a list that is not empty.
    if (marked.isEmpty())
        return;
    const QTextEdit::ExtraSelection mark = f.box->marks(RichTextBox::MarkKind::MarkupMistakes).front();
    QCOMPARE(mark.format.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(mark.format.underlineColor(), QColor(Qt::red));
    // The message over the mark, and beside its line.
    QTextCursor middle = mark.cursor;
    // Setting the position without keeping the anchor drops the selection and leaves a caret one
    // character inside the tag, so the point asked about lies within the mark and not on its edge.
    middle.setPosition(mark.cursor.selectionStart() + 1);
    const QPoint point = f.box->cursorRect(middle).center();
    const QString tip = Fixture::toolTipAt(f.box->viewport(), point);
    QVERIFY2(tip.split('\n').contains(message), qPrintable(tip));
    auto *gutter = f.box->findChild<LineNumberArea *>();
    // The point goes through screen coordinates into those of the gutter. Its height alone is
    // used; across, 2 pixels from the left edge is inside the gutter.
    const QPoint line = gutter->mapFromGlobal(f.box->viewport()->mapToGlobal(point));
    const QString lineTip = Fixture::toolTipAt(gutter, QPoint(2, line.y()));
    QVERIFY2(lineTip.split('\n').contains(message), qPrintable(lineTip));
    // Underlining is display only; if it counted as an edit, the user would be asked to save a
    // page nobody changed.
    QVERIFY(!f.form.document()->isModified());
}

// With closing on, "<i>" would bring its own end tag and there would be no mistake to follow, so
// it is switched off first. The two Backspaces turn "</u>" into "</", and "i>" then makes the tag
// that closes "<i>".
void TestTagEditing::mistakesFollowTyping()
{
    Fixture f("<div>x|</div>");
    f.action("mnuCloseTags")->trigger();
    typeText(&f.form, "<i>");
    QTRY_COMPARE(f.mistakes(), QStringList{"<i>"});
    typeText(&f.form, "</u>");
    QTRY_COMPARE(f.mistakes(), (QStringList{"<i>", "</u>"}));
    for (int k = 0; k < 2; ++k)
        pressKey(&f.form, Qt::Key_Backspace);
    typeText(&f.form, "i>");
    QTRY_VERIFY(f.mistakes().isEmpty());
}

// A long page's mistakes are marked where they are in sight.
void TestTagEditing::onlyMistakesInSightMarked()
{
    // Three thousand lines put the first and the last tag far apart, so one view cannot show both.
    // Both are mistakes, and Ctrl+End swaps which one is marked.
    const QString lines = QStringLiteral("<p>строка</p>\n").repeated(3000);
    Fixture f("<b>начало\n" + lines + "конец</u>");
    QTRY_COMPARE(f.mistakes(), QStringList{"<b>"});
    pressKey(&f.form, Qt::CTRL | Qt::Key_End);
    QTRY_COMPARE(f.mistakes(), QStringList{"</u>"});
}

// The caret lands right before the partner's "<", whichever way it goes. That place counts as on
// the tag, so a second press leads back. The key and the menu action are used in turn and must do
// the same.
void TestTagEditing::toPartner()
{
    Fixture f("<div>\n<p>один <b|>два</b></p>\n</div>");
    pressKey(&f.form, Qt::CTRL | Qt::Key_M);
    QCOMPARE(f.shown(), QString("<div>\n<p>один <b>два|</b></p>\n</div>"));
    f.action("mnuPairTag")->trigger();
    QCOMPARE(f.shown(), QString("<div>\n<p>один |<b>два</b></p>\n</div>"));
    // From the contents, to the start tag of the element around.
    QVERIFY(placeCaret(f.box, qint32(f.box->text().indexOf("дин"))));
    pressKey(&f.form, Qt::CTRL | Qt::Key_M);
    QCOMPARE(f.shown(), QString("<div>\n|<p>один <b>два</b></p>\n</div>"));
    pressKey(&f.form, Qt::CTRL | Qt::Key_M);
    QCOMPARE(f.shown(), QString("<div>\n<p>один <b>два</b>|</p>\n</div>"));
    // A tag without a partner stays.
    Fixture unclosed("<div><b|>x</div>");
    // "</div>" ends the open "<b>" here but is not its partner, so the caret must not jump to it.
    pressKey(&unclosed.form, Qt::CTRL | Qt::Key_M);
    QCOMPARE(unclosed.shown(), QString("<div><b|>x</div>"));
}

// The first call selects the element around the caret. When the selection is already a whole
// element, the next call takes the one around it: b, then p, then div.
void TestTagEditing::selectElement()
{
    Fixture f("<div><p>один <b>д|ва</b><br></p>три</div>");
    QAction *select = f.action("mnuSelectElement");
    select->trigger();
    QCOMPARE(f.box->selectedText(), QString("<b>два</b>"));
    pressKey(&f.form, Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    QCOMPARE(f.box->selectedText(), QString("<p>один <b>два</b><br></p>"));
    select->trigger();
    QCOMPARE(f.box->selectedText(), QString("<div><p>один <b>два</b><br></p>три</div>"));
    // The outermost stays selected.
    select->trigger();
    QCOMPARE(f.box->selectedText(), QString("<div><p>один <b>два</b><br></p>три</div>"));
    // An element left open ends where the element around it closes it.
    Fixture open("<div><p>а<i>б|в</div>");
    open.action("mnuSelectElement")->trigger();
    QCOMPARE(open.box->selectedText(), QString("<i>бв"));
}

// The new entries' keys do nothing else in the window, and are no standard keys.
void TestTagEditing::keysTakenByNothingElse()
{
    Fixture f("|");
    for (const char *name : {"mnuPairTag", "mnuSelectElement"}) {
        QAction *entry = f.action(name);
        QVERIFY(!entry->shortcut().isEmpty());
        QVERIFY(f.form.findChild<QMenu *>("mnuprav")->actions().contains(entry));
        // Compared with the full list of the other action's shortcuts, as a clash with a secondary
        // one would make the key ambiguous too.
        for (const QAction *other : f.form.findChildren<QAction *>()) {
            if (other != entry)
                QVERIFY2(!other->shortcuts().contains(entry->shortcut()), qPrintable(other->text()));
        }
        // Editing keys built into Qt's text widgets belong to no QAction, so the loop above cannot
        // see them. This walks the StandardKey values by number; their bindings depend on the
        // platform the test runs on.
        for (int standard = QKeySequence::HelpContents; standard <= QKeySequence::Cancel; ++standard)
            QVERIFY(!QKeySequence::keyBindings(QKeySequence::StandardKey(standard)).contains(entry->shortcut()));
    }
}

TESSARIN_TEST_MAIN(TestTagEditing)
#include "tst_tagediting.moc"
