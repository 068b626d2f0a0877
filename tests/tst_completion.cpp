/*
 * Tests the help the editor gives with HTML: the completion list, the text a choice writes in, the
 * tooltips over names and the marks under obsolete ones. Fixture opens a window on a text in which
 * "|" stands for the caret, turns strings such as "<tab{Enter}" into key presses and gives the
 * result back in the same notation, so a table row reads as text before, keys and text after. List
 * and marks may appear with a delay, so the tests wait for them with the QTRY macros. Tag closing
 * is a shared setting that some tests change and cleanup() restores.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "pagewindow.h"
#include "testmain.h"
#include "typing.h"

#include <QHelpEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// A window holding text, the caret put by keys where "|" stands in it.
struct Fixture : PageWindow {
    // The window gets the text without the mark, and the mark's index is then the caret's
    // position: "<p>|</p>" opens as "<p></p>" with the caret at 3. Each text needs exactly one
    // "|", as only the first is looked for and without one the index is -1.
    explicit Fixture(const QString &marked) : PageWindow(QString(marked).remove(QLatin1Char('|')))
    {
        QVERIFY(placeCaret(box, qint32(marked.indexOf(QLatin1Char('|')))));
    }
    QTreeWidget *list() const { return form.findChild<QTreeWidget *>("completionList"); }
    // findChild() gives null when there is no list widget, which counts as not shown.
    bool listShown() const { return list() && list()->isVisible(); }
    // The rows left by the filter, as "word: hint".
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < list()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list()->topLevelItem(row);
            // Rows that do not match are hidden, not removed, so the count above includes them.
            if (!item->isHidden())
                shown << item->text(0) + QStringLiteral(": ") + item->text(1);
        }
        return shown;
    }
    // The text with "|" at the caret.
    QString marked() const { return QString(box->text()).insert(box->selStart(), QLatin1Char('|')); }
    // Keys as typed, "{Enter}", "{Tab}", "{Esc}", "{Down}" and "{Ctrl+Space}" among the characters.
    void keys(const QString &typed)
    {
        static const QHash<QString, QKeyCombination> named{
            {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},   {"Esc", Qt::Key_Escape},
            {"Down", Qt::Key_Down},    {"Up", Qt::Key_Up},     {"Ctrl+Space", Qt::CTRL | Qt::Key_Space},
            {"Backspace", Qt::Key_Backspace}};
        // Matches either a name in braces or a stretch without "{". "<tab{Enter}" splits into the
        // typed "<tab" and the key Return; a literal "{" cannot be typed this way.
        static const QRegularExpression pieces(QStringLiteral("\\{([A-Za-z+]+)\\}|[^{]+"));
        for (const QRegularExpressionMatch &piece : pieces.globalMatch(typed)) {
            if (piece.captured(1).isEmpty())
                typeText(box, piece.captured(0));
            else
                pressKey(box, named.value(piece.captured(1)));
        }
    }
    // The tooltip shown when the pointer rests on the middle of the first occurrence of word.
    QString toolTipOver(const QString &word) const
    {
        QTextCursor over(box->document());
        // The index is counted in text(), where a line break in these pages is CR LF, two
        // characters, while QTextDocument counts one, hence the conversion. For "table" found at 1
        // the position is 1 + 5 / 2 = 3.
        over.setPosition(form.document()->toDocumentPosition(qint32(box->text().indexOf(word) + word.size() / 2)));
        // The cursor rectangle lies on the border between two characters; one pixel to the right
        // puts the point on the following one. Both it and the event are in viewport coordinates.
        const QPoint point = box->cursorRect(over).center() + QPoint(1, 0);
        QHelpEvent help(QEvent::ToolTip, point, box->viewport()->mapToGlobal(point));
        QApplication::sendEvent(box->viewport(), &help);
        // Shown as plain text, whatever tags it names.
        return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().replace(QChar::LineSeparator, u'\n')
                                     : QString();
    }
};

} // namespace

class TestCompletion : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void listOpens_data();
    void listOpens();
    void choiceWrittenIn_data();
    void choiceWrittenIn();
    void hoverDescribes_data();
    void hoverDescribes();
    void obsoleteNamesMarked();
};

// Runs after each row, also when a check ended it early, so neither the changed setting nor a
// tooltip still on screen reaches the next one.
void TestCompletion::cleanup()
{
    Settings::instance().closeTags.setValue(true);
    QToolTip::hideText();
}

void TestCompletion::listOpens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    // The rows shown, the first ones, or none when the list stays closed.
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("elements after <") << "<body>|</body>" << "<"
                                      << QStringList{"a: ссылка", "abbr: сокращение; расшифровка — в title"};
    QTest::newRow("typing filters") << "<body>|</body>" << "<tab"
                                    << QStringList{"table: таблица"};
    QTest::newRow("obsolete elements say so") << "|" << "<cen"
        << QStringList{"center: выравнивание по середине — устарел, используйте CSS: text-align: center; для блока — margin: 0 auto"};
    QTest::newRow("no element starts so") << "|" << "<qqq" << QStringList{};
    // "href" is already in the tag and would come between these two rows, so their being
    // neighbours shows that it was left out.
    QTest::newRow("attributes not yet given") << "<a href=\"x\"|>" << " h"
        << QStringList{"hidden: скрыть элемент", "hreflang: язык страницы по ссылке: ru, en…"};
    QTest::newRow("values of an enumerated attribute") << "<p align=|>" << "\""
        << QStringList{"left: выравнивание", "center: выравнивание", "right: выравнивание", "justify: выравнивание"};
    // The same key as in the row above opens nothing here, since the list has no values to offer
    // for href.
    QTest::newRow("an attribute with no fixed values") << "<a href=|>" << "\"" << QStringList{};
    QTest::newRow("references with their characters") << "<p>|</p>" << "&laq"
        << QStringList{"laquo;: «  открывающая кавычка-ёлочка"};
    QTest::newRow("references in a value") << "<a title=\"|\">" << "&raq"
        << QStringList{"raquo;: »  закрывающая кавычка-ёлочка"};
    QTest::newRow("Ctrl+Space in a tag") << "<img s|>" << "{Ctrl+Space}"
        << QStringList{"sizes: ширина картинки на экранах разной ширины"};
    QTest::newRow("Ctrl+Space in text offers tags") << "<p>|</p>" << "{Ctrl+Space}ul"
        << QStringList{"ul: маркированный список"};
    QTest::newRow("a space in text") << "<p>один|</p>" << " два" << QStringList{};
    QTest::newRow("in a comment") << "<!-- | -->" << "<" << QStringList{};
    QTest::newRow("in a script") << "<script>|</script>" << "< &" << QStringList{};
    QTest::newRow("in a style") << "<style>|</style>" << "<" << QStringList{};
    QTest::newRow("Ctrl+Space in a script") << "<script>|</script>" << "{Ctrl+Space}" << QStringList{};
    QTest::newRow("in a title") << "<title>|</title>" << "<" << QStringList{};
    QTest::newRow("Esc closes") << "|" << "<{Esc}" << QStringList{};
    QTest::newRow("the tag ends") << "|" << "<b>" << QStringList{};
}

void TestCompletion::listOpens()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    Fixture f(text);
    f.keys(typed);
    if (rows.isEmpty()) {
        // An empty list of rows stands for a closed completion list; whatever is shown instead
        // goes into the message.
        QVERIFY2(!f.listShown(), qPrintable(f.rows().join(" | ")));
        return;
    }
    QTRY_VERIFY(f.listShown());
    // Only as many rows as the table names are compared, so a row can give the start of a long
    // list.
    QCOMPARE(f.rows().mid(0, rows.size()), rows);
    // The keys stay with the text.
    QCOMPARE(QApplication::focusWidget(), f.box);
}

void TestCompletion::choiceWrittenIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closeTags");
    QTest::addColumn<QString>("result");
    QTest::newRow("an element with its end tag") << "<body>|</body>" << "<tab{Enter}" << true
                                                 << "<body><table>|</table></body>";
    QTest::newRow("by Tab") << "|" << "<b{Tab}" << true << "<b>|</b>";
    // For "<b" the first row is "b", as the row above shows, and Down moves on to "base". That
    // element is void, so no end tag follows although closing is on.
    QTest::newRow("a void element") << "|" << "<b{Down}{Enter}" << true << "<base>|";
    QTest::newRow("end tags not closed") << "|" << "<tab{Enter}" << false << "<table>|";
    // Only the name is completed: the tag already has its attributes and ">", so neither ">" nor
    // an end tag is added.
    QTest::newRow("a tag that goes on keeps its rest") << "<t| border=1>" << "{Ctrl+Space}{Enter}" << true
                                                       << "<table| border=1>";
    QTest::newRow("an attribute with its quotes") << "<p|>x</p>" << " cl{Enter}" << true << "<p class=\"|\">x</p>";
    // The first choice writes align="" with the caret between the quotes, and the list opens again
    // with the values. After the second choice the caret stands behind the closing quote.
    QTest::newRow("an attribute and then its value") << "<p|>x</p>" << " ali{Enter}c{Enter}" << true
                                                     << "<p align=\"center\"|>x</p>";
    QTest::newRow("a boolean attribute") << "<input|>" << " disa{Enter}" << true << "<input disabled|>";
    QTest::newRow("a reference") << "<p>|</p>" << "&mda{Enter}" << true << "<p>&mdash;|</p>";
    // The "co" already there is replaced, not repeated, and the semicolon is added.
    QTest::newRow("a reference written over") << "<p>&co|</p>" << "{Ctrl+Space}{Enter}" << true << "<p>&copy;|</p>";
    // The list was opened in plain text, so the choice has to write the "<" as well.
    QTest::newRow("Ctrl+Space in text") << "<p>|</p>" << "{Ctrl+Space}em{Enter}" << true << "<p><em>|</em></p>";
    QTest::newRow("a line break in CR LF text") << "<p>\r\n|</p>" << "<li{Enter}" << true << "<p>\r\n<li>|</li></p>";
}

void TestCompletion::choiceWrittenIn()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, closeTags);
    QFETCH(QString, result);
    Settings::instance().closeTags.setValue(closeTags);
    Fixture f(text);
    // Finds the key that makes the final choice: the last {Enter}, or the last {Tab} if there is
    // no {Enter}. In " ali{Enter}c{Enter}" the first {Enter} belongs to the preparation.
    const qsizetype lastKey = typed.lastIndexOf(QStringLiteral("{Enter}")) >= 0 ? typed.lastIndexOf(QStringLiteral("{Enter}"))
                                                                               : typed.lastIndexOf(QStringLiteral("{Tab}"));
    f.keys(typed.left(lastKey));
    QTRY_VERIFY(f.listShown());
    // Taken with the typed letters already in, such as "<tab", so the undo below must take back
    // the choice and nothing before it.
    const QString before = f.box->text();
    f.keys(typed.mid(lastKey));
    QCOMPARE(f.marked(), result);
    QVERIFY(!f.listShown());
    // One undo step.
    pressKey(f.box, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), before);
}

void TestCompletion::hoverDescribes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("toolTip");
    const QString page = QStringLiteral("<table>\r\n<tr><td><font color=red>x</font></td></tr>\r\n</table>\r\n"
                                        "<p align=center>Текст <!-- <b> --></p>");
    QTest::newRow("an element") << page << "table" << "<table> — таблица";
    QTest::newRow("an obsolete element") << page << "font"
                                         << "<font> — устарел, используйте CSS: font-family, color\nшрифт текста";
    // Over an end tag the tooltip is that of the start tag, with the name shown without the slash.
    QTest::newRow("its end tag") << page << "/font" << "<font> — устарел, используйте CSS: font-family, color\nшрифт текста";
    QTest::newRow("an obsolete attribute") << page << "align"
                                           << "align — устарел, используйте CSS: text-align\nвыравнивание";
    QTest::newRow("a value") << page << "center" << "";
    QTest::newRow("text") << page << "Текст" << "";
    // This piece occurs only inside the comment, where "<b>" is no tag.
    QTest::newRow("a comment") << page << "b> --" << "";
}

void TestCompletion::hoverDescribes()
{
    QFETCH(QString, text);
    QFETCH(QString, over);
    QFETCH(QString, toolTip);
    // The caret goes to the end of the text; the tooltip depends on the pointer alone.
    Fixture f(text + QLatin1Char('|'));
    QCOMPARE(f.toolTipOver(over), toolTip);
}

void TestCompletion::obsoleteNamesMarked()
{
    Fixture f("<center><font color=red>x</font></center>\r\n<p align=left class=a>y</p><b>z</b>|");
    // Returns the marked names. A mark with another underline replaces the whole result by one
    // telling string, which makes the comparison fail with the cause in view.
    const auto marked = [&f] {
        QStringList texts;
        for (const QTextEdit::ExtraSelection &mark : f.box->marks(RichTextBox::MarkKind::ObsoleteMarkup)) {
            texts << mark.cursor.selectedText();
            if (mark.format.underlineStyle() != QTextCharFormat::DotLine)
                return QStringList{"not dotted"};
        }
        return texts;
    };
    // Shown in «Вся разметка» only.
    f.form.findChild<QAction *>("mnuColourMarkup")->trigger();
    // The first click on Check1 turns the marks on and the one at the end turns them off.
    QTest::mouseClick(f.form.findChild<QPushButton *>("Check1"), Qt::LeftButton);
    // End tags are marked as well, so font and center appear twice. "color" and "align" are marked
    // as attributes, while p, b and class are not obsolete here.
    QTRY_COMPARE(marked(), (QStringList{"center", "font", "color", "font", "center", "align"}));
    // The marks are no edit.
    QVERIFY(!f.form.document()->isModified());
    // What is typed is marked at the pause; no end tag is written for it.
    Settings::instance().closeTags.setValue(false);
    // With closing on, "</big>" would be written too and marked as an end tag, making eight marks
    // instead of seven.
    f.keys("<big>");
    QTRY_COMPARE(marked().size(), 7);
    QCOMPARE(marked().back(), QString("big"));
    // Five presses, one for each character of "<big>", bring back the text and the six marks.
    f.keys("{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}");
    QTRY_COMPARE(marked().size(), 6);
    // Gone with the colouring.
    QTest::mouseClick(f.form.findChild<QPushButton *>("Check1"), Qt::LeftButton);
    QTRY_COMPARE(marked(), QStringList());
}

TESSARIN_TEST_MAIN(TestCompletion)
#include "tst_completion.moc"
