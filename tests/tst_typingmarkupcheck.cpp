/*
 * Drives a whole page window to check the underlining of markup findings while the user types. The
 * check runs at a pause after an edit, so the tests wait for marks with the QTRY macros and read
 * the rest once they are there. The fixture reads marks and tooltips from the live text box and
 * keeps no copy. The cases cover the look of the marks, their movement with edits, the fixes in
 * the menu, the remembered switch and the size bound. Settings outlive a window, so they are
 * cleared before each test.
 */
#include "app/form1.h"
#include "app/typingmarkupcheck.h"
#include "core/document/document.h"
#include "editor/linenumberarea.h"
#include "editor/richtextbox.h"
#include "pagewindow.h"
#include "popupmenu.h"
#include "testmain.h"
#include "typing.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

// Wraps a body in a page that gives no findings of its own, so the marks in a test come from its
// body. The body stands on lines of its own between CRLFs.
QString page(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head><title>Страница</title></head>\r\n<body>\r\n%1\r\n"
                          "</body>\r\n</html>")
        .arg(body);
}

struct Fixture : PageWindow {
    using PageWindow::PageWindow;
    // Found by object name; a renamed action would give null, which the tests dereference.
    QAction *toggle() const { return form.findChild<QAction *>("mnuMarkupWhileTyping"); }
    const QList<QTextEdit::ExtraSelection> &marks() const { return box->marks(RichTextBox::MarkKind::MarkupFindings); }
    // The marked texts in drawing order. Duplicates stay: a tag with two findings is listed twice.
    QStringList marked() const
    {
        QStringList texts;
        for (const QTextEdit::ExtraSelection &mark : marks())
            texts << mark.cursor.selectedText();
        return texts;
    }
    // Gives the first mark over this text, so of two findings on one tag it returns the one drawn
    // underneath. Callers that dereference the result must first have waited for the mark.
    std::optional<QTextEdit::ExtraSelection> markOf(const QString &text) const
    {
        for (const QTextEdit::ExtraSelection &mark : marks()) {
            if (mark.cursor.selectedText() == text)
                return mark;
        }
        return std::nullopt;
    }
    QPoint middleOf(const QTextEdit::ExtraSelection &mark) const
    {
        QTextCursor middle = mark.cursor;
        // With a mark from 10 to 14 this is position 12, well inside it, where a point at an edge
        // could miss. The result is in viewport coordinates.
        middle.setPosition((mark.cursor.selectionStart() + mark.cursor.selectionEnd()) / 2);
        return box->cursorRect(middle).center();
    }
    // The tooltip shown when the pointer rests at a point of a widget.
    static QString toolTipAt(QWidget *widget, QPoint point)
    {
        // Sent directly, the event is handled before sendEvent returns, so no hover delay has to
        // pass. Line breaks of the tooltip's HTML come back as line separators and are turned into
        // plain ones.
        QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &help);
        // Shown as plain text, whatever tags it names.
        return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().replace(QChar::LineSeparator, u'\n')
                                     : QString();
    }
};

} // namespace

class TestTypingMarkupCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void findingsMarkedAtPause();
    void typingChecksAgain();
    void marksFollowEditsBeforeTheNextCheck_data();
    void marksFollowEditsBeforeTheNextCheck();
    void quickFix_data();
    void quickFix();
    void switchedOffAndRemembered();
    void largePageLeftToF7();
};

void TestTypingMarkupCheck::init()
{
    // One test leaves marking switched off and another switches the closing of tags. Without this,
    // a later window would start with what they left.
    QSettings().remove("view/markupWhileTyping");
    QSettings().remove("edit/closeTags");
}

void TestTypingMarkupCheck::findingsMarkedAtPause()
{
    // Gives an unclosed element, an unknown element and, for the unknown one, an end tag that is
    // dropped.
    Fixture f(page("<p><b>жирный</p>\r\n<p>a <blinky>b</blinky></p>"));
    QVERIFY(f.toggle()->isChecked());
    QTRY_VERIFY(f.marked().contains("<blinky>"));
    const QTextCharFormat warning = f.markOf("<b>")->format;
    QCOMPARE(warning.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(warning.underlineColor(), QColor(0xFF, 0x8C, 0x00));
    QCOMPARE(warning.toolTip(), QString("нет </b> перед </p>"));
    // An error, drawn over the warning of the same place.
    QCOMPARE(f.marks().back().cursor.selectedText(), QString("</blinky>"));
    // Taken by index, since markOf() would give the first mark over "<blinky>", which is the
    // warning below this error.
    const auto error = f.marks().at(f.marks().size() - 2);
    QCOMPARE(error.cursor.selectedText(), QString("<blinky>"));
    QCOMPARE(error.format.underlineColor(), QColor(Qt::red));
    // The messages show over the mark in the text and beside its line.
    // The message first, the model's own of the same tag, then what the element is.
    QCOMPARE(Fixture::toolTipAt(f.box->viewport(), f.middleOf(*f.markOf("<b>"))),
             QString("нет </b> перед </p>\nТэг <b> не закрыт\n<b> — жирный шрифт для слов, выделенных без особой важности"));
    auto *gutter = f.box->findChild<LineNumberArea *>();
    // The text and the gutter have different origins, so the point goes through global
    // coordinates. Only its height is used; the 2 is a spot near the gutter's left edge.
    const QPoint line = gutter->mapFromGlobal(f.box->viewport()->mapToGlobal(f.middleOf(error)));
    const QString lineTip = Fixture::toolTipAt(gutter, QPoint(2, line.y()));
    // Both findings of the line show in one tooltip.
    QVERIFY2(lineTip.contains("неизвестный элемент <blinky>") && lineTip.contains("лишний </blinky> отброшен"),
             qPrintable(lineTip));
    // The marks are no edit, and the F7 panel stays as it was.
    QVERIFY(!f.form.document()->isModified());
    // Marks written into the document as formatting would have become an undo step.
    QVERIFY(!f.box->document()->isUndoAvailable());
    QVERIFY(f.form.findChild<QWidget *>("MarkupPanel")->isHidden());
}

void TestTypingMarkupCheck::typingChecksAgain()
{
    // One finding is typed away and then another is typed in, so the check has to run after each
    // edit and not just on loading.
    Fixture f(page("<p><b>жирный</p>"));
    QTRY_COMPARE(f.marked(), QStringList{"<b>"});
    // The end tags as typed, none written for them.
    f.form.findChild<QAction *>("mnuCloseTags")->trigger();
    // The only </p> of the page, so the caret stands right behind the word, inside the open <b>.
    QVERIFY(placeCaret(f.box, qint32(f.box->text().indexOf("</p>"))));
    typeText(&f.form, "</b>");
    QTRY_VERIFY(f.marks().isEmpty());
    // With <b> closed already, this end tag closes nothing and becomes the only finding.
    typeText(&f.form, "</i>");
    QTRY_COMPARE(f.marked(), QStringList{"</i>"});
}

void TestTypingMarkupCheck::marksFollowEditsBeforeTheNextCheck_data()
{
    QTest::addColumn<QString>("at");    // the caret goes before it
    QTest::addColumn<int>("selected");  // characters selected from there
    QTest::addColumn<QString>("typed"); // in their place
    QTest::addColumn<QStringList>("marked");
    // In drawing order: the stray end tag, the unknown tag twice for its two findings, then its
    // end tag.
    const QStringList all{"</b>", "<blinky>", "<blinky>", "</blinky>"};
    QTest::newRow("typed before all") << "<p>x</b>" << 0 << "xyz" << all;
    // Deletes the three characters "<p>", so the marks behind have to move back by three.
    QTest::newRow("removed before all") << "<p>x</b>" << 3 << "" << all;
    // The mark before the caret stays put while the three after it move by six.
    QTest::newRow("typed between") << "a <blinky>" << 0 << "слово " << all;
    // The end tag is renamed with its start tag.
    QTest::newRow("typed inside one") << "nky>b" << 0 << "n" << QStringList{"</b>", "<blinnky>", "<blinnky>", "</blinnky>"};
    // Typed at its end, a key is not part of it.
    QTest::newRow("one replaced whole") << "</b>" << 4 << "<i>" << QStringList{"<", "<blinky>", "<blinky>", "</blinky>"};
    QTest::newRow("typed after all") << "</body>" << 0 << "x" << all;
}

// Scrolling draws the findings in sight anew from where the edits moved
// them, before the pause after the edits checks the page again.
void TestTypingMarkupCheck::marksFollowEditsBeforeTheNextCheck()
{
    QFETCH(QString, at);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QStringList, marked);
    // The hundred further lines make the page long enough to scroll.
    Fixture f(page("<p>x</b></p>\r\n<p>a <blinky>b</blinky></p>\r\n" + QStringLiteral("<p>line</p>\r\n").repeated(100)));
    QTRY_COMPARE(f.marked(), (QStringList{"</b>", "<blinky>", "<blinky>", "</blinky>"}));
    // Counts the breaks before the second paragraph, which gives 5: four lines of the page's head
    // and the first paragraph. As a scroll value it puts that paragraph at the top. No row types a
    // line break, so the number still holds after the edit.
    const int secondLine = int(f.box->text().left(f.box->text().indexOf("<p>a")).count(QLatin1Char('\n')));
    QVERIFY(placeCaret(f.box, qint32(f.box->text().indexOf(at)), selected));
    if (typed.isEmpty())
        pressKey(&f.form, Qt::Key_Delete);
    else
        typeText(&f.form, typed);
    // The first finding's line out of sight, then back.
    QScrollBar *bar = f.box->verticalScrollBar();
    bar->setValue(secondLine);
    // Only findings in sight are drawn, so the first one is missing here. Each wait is capped at
    // half a pause, so the new marks must come from scrolling and not from the next check.
    QTRY_COMPARE_WITH_TIMEOUT(f.marked(), marked.mid(1), TypingMarkupCheck::pause / 2);
    bar->setValue(0);
    QTRY_COMPARE_WITH_TIMEOUT(f.marked(), marked, TypingMarkupCheck::pause / 2);
}

void TestTypingMarkupCheck::quickFix_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("fix");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("close an unclosed element") << "<p>один <b>два</p>" << "<b>" << "Добавить </b>"
                                               << "<p>один <b>два</b></p>";
    // What is still open inside the table is closed with it, innermost first: cell, row, table.
    QTest::newRow("close a table with its row and cell")
        << "<div><table><tr><td>a</div>" << "<table>" << "Добавить </td></tr></table>"
        << "<div><table><tr><td>a</td></tr></table></div>";
    // The end tag copies the case of the start tag.
    QTest::newRow("close in the case typed") << "<DIV><SPAN>два</DIV>" << "<SPAN>" << "Добавить </SPAN>"
                                             << "<DIV><SPAN>два</SPAN></DIV>";
    // The </div> in the script string and the one in the comment do not end the parent. The new
    // tag goes before the real one, after the comment.
    QTest::newRow("script and comment hold no tags")
        << "<div><span>x<script>var s = \"</div>\";</script><!-- </div> --></div>" << "<span>" << "Добавить </span>"
        << "<div><span>x<script>var s = \"</div>\";</script><!-- </div> --></span></div>";
    QTest::newRow("alt for a picture") << "<img src=\"a.gif\">" << "<img src=\"a.gif\">" << "Добавить alt=\"\""
                                       << "<img src=\"a.gif\" alt=\"\">";
    // The attribute goes before the slash, which has to stay next to the closing bracket.
    QTest::newRow("alt before a slash") << "<img src=\"a.gif\"/>" << "<img src=\"a.gif\"/>" << "Добавить alt=\"\""
                                        << "<img src=\"a.gif\" alt=\"\"/>";
    // The mark covers "&b", but only the ampersand is rewritten and the name stays.
    QTest::newRow("bare ampersand") << "<a href=\"x?a=1&b=2\">x</a>" << "&b" << "Записать & как &amp;"
                                    << "<a href=\"x?a=1&amp;b=2\">x</a>";
    // The value runs on over the space up to the next attribute, so both words go into one pair of
    // quotes.
    QTest::newRow("quotes round a value with a space")
        << "<img src=my picture.jpg alt=\"\">" << "<img src=my picture.jpg alt=\"\">"
        << "Взять значения атрибутов в кавычки" << "<img src=\"my picture.jpg\" alt=\"\">";
    QTest::newRow("end tag that closes nothing") << "<p>x</b></p>" << "</b>" << "Удалить лишний </b>" << "<p>x</p>";
}

void TestTypingMarkupCheck::quickFix()
{
    QFETCH(QString, body);
    QFETCH(QString, marked);
    QFETCH(QString, fix);
    QFETCH(QString, fixed);
    Fixture f(page(body));
    // On a timeout the message lists what was marked instead.
    QTRY_VERIFY2(f.markOf(marked), qPrintable(f.marked().join(", ")));
    QMenu *menu = popUpOverMark(f.form, *f.markOf(marked));
    QVERIFY(menu);
    // The message heads the finding's fixes.
    const QList<QAction *> entries = menu->actions();
    // The heading is disabled, so it cannot be chosen as a fix, and it repeats the message of the
    // mark's tooltip.
    QVERIFY(!entries.front()->isEnabled());
    QCOMPARE(entries.front()->text(), f.markOf(marked)->format.toolTip());
    chooseEntry(menu, fix);
    // Compares the whole page, so a change outside the fixed place fails too.
    QCOMPARE(f.box->text(), page(fixed));
    QVERIFY(!f.markOf(marked) || marked == fixed);
    // One undo step.
    QVERIFY(activate(&f.form));
    // A single undo has to bring back everything a fix wrote, such as all three end tags of the
    // table row.
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), page(body));
}

void TestTypingMarkupCheck::switchedOffAndRemembered()
{
    {
        // The inner scope closes this window before the next one opens, so the choice can reach
        // that one only through the settings.
        Fixture f(page("<p><b>жирный</p>"));
        QTRY_COMPARE(f.marks().size(), 1);
        f.toggle()->trigger();
        // Not waited for: switching off clears the marks at once.
        QVERIFY(f.marks().isEmpty());
        QVERIFY(!f.toggle()->isChecked());
    }
    Fixture next(page("<p><b>жирный</p>"));
    QVERIFY(!next.toggle()->isChecked());
    QTest::qWait(2 * 500); // two pauses, at which a check would have run
    QVERIFY(next.marks().isEmpty());
    // Switching on checks the page as it stands, with no edit needed.
    next.toggle()->trigger();
    QTRY_COMPARE(next.marks().size(), 1);
}

void TestTypingMarkupCheck::largePageLeftToF7()
{
    const QString row = QStringLiteral("<p>Строка текста страницы.</p>\r\n");
    // A row has 32 characters and the division rounds down, so the rows fall short of the bound by
    // less than 32. The page around them is longer than that and takes the text just over it.
    const QString text = page(QStringLiteral("<p><b>жирный</p>\r\n") + row.repeated(TypingMarkupCheck::checkedUpTo / row.size()));
    Fixture f(text);
    // The message shows that the check had its turn and declined. Without this wait, the absence
    // of marks would prove nothing.
    QTRY_COMPARE(f.form.statusBar()->currentMessage(),
                 QString("Страница больше 5 МБ: разметка при наборе не проверяется, проверьте её клавишей F7"));
    QVERIFY(f.marks().isEmpty());
    // A page within the bound is checked again.
    f.box->setText(page("<p><b>жирный</p>"));
    // Replacing the text starts a check just as typing does, and the earlier refusal does not
    // last.
    QTRY_COMPARE(f.marks().size(), 1);
}

TESSARIN_TEST_MAIN(TestTypingMarkupCheck)
#include "tst_typingmarkupcheck.moc"
