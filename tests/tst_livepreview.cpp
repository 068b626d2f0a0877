// The page beside the source (Вид → "Просмотр рядом"), in the real browser
// engine: it shows the editor's text as saving would write it, follows the
// edits, and keeps the caret and the page on the same element.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "editor/richtextbox.h"
#include "pagetesting.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>

using namespace PageTesting;

namespace {

// A page in Windows-1251, its lines apart by CR LF.
QString page(const QString &body, const QString &head = {})
{
    return u"<html>\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
           "%1</head>\r\n<body>\r\n%2\r\n</body>\r\n</html>"_s.arg(head, body);
}

// Paragraphs tall enough that the page scrolls, one a line.
QString paragraphs(int count)
{
    QStringList lines;
    // Paragraph k has the id p followed by k, stands k lines below the first and holds one <b>;
    // tests count lines and tags on this.
    for (int k = 0; k < count; ++k)
        lines << u"<p id=p%1>Абзац %1 <b>жирно</b></p>"_s.arg(k);
    return lines.join(u"\r\n"_s);
}
const QString tallParagraphs = u"<style>p { height: 300px; margin: 0 }</style>\r\n"_s;

} // namespace

// The tests type into box() and read the result from the page with evaluate(). The page follows
// the text after a delay, so what an edit should bring about is waited for with the QTRY macros.
// To tell a page patched in place from one loaded again, some tests set a variable on its window
// object, which a new load does not keep.
class TestLivePreview : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void togglesBesideTheSource();
    void divisionIsRemembered();
    void showsTheTextAsTyped();
    void pageAsSavingWritesIt_data();
    void pageAsSavingWritesIt();
    void relativePictures_data();
    void relativePictures();
    void largePage();
    void keepsTheScrollPosition();
    void caretShowsItsElement();
    void caretInTextShowsItsElement();
    void patchedPageIsTheFreshOne();
    void scriptsRunOnWhileTextIsTyped();
    void longLineAsTheFileHasIt();
    void clickPutsTheCaretAtTheTag();
    void tagsFoundWithBreaksOfSeveralKinds();
    void scriptErrorsLeadToTheirLines();

private:
    // F12 toggles the pane, so this is for a hidden one; called with the pane shown, it would hide
    // it.
    void showSplit();
    // The text as the editor's document holds it: one block per line.
    int documentPosOf(const QString &what) const;
    void moveCaretToLine(int line);
    // The caret column characters into the line, by the keys.
    void moveCaretTo(int line, int column);
    // The page's markup, less the program's own outline.
    QString pageMarkup() const;
    // The page shown again from the text, as when it is first shown.
    QString freshPageMarkup();
    void pressBold();
    QWebEngineView *live() const
    {
        // Looked up anew at each call, inside this window's own splitter, so the view of another
        // main window is not taken for it. Null until the pane is first shown.
        return form_->findChild<QSplitter *>(u"documentArea"_s)->findChild<QWebEngineView *>();
    }
};

void TestLivePreview::init()
{
    // Dropped before the window opens and again after it closes, so nothing one test leaves under
    // this key reaches the next.
    QSettings().remove(u"splitView"_s);
    open();
}

void TestLivePreview::cleanup()
{
    close();
    QSettings().remove(u"splitView"_s);
}

void TestLivePreview::showSplit()
{
    pressKey(form_.get(), Qt::Key_F12);
    QVERIFY(live());
    // An empty page reports "complete" as well, so the address scheme is checked too: it tells
    // that the program's own page has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(live(), u"location.protocol == 'tessarin:' && document.readyState == 'complete'"_s).toBool(),
                             engineTimeout);
}

int TestLivePreview::documentPosOf(const QString &what) const
{
    // Gives the start of the first match from the top, whatever its case, or -1 when there is
    // none. A search text has to lie within one line.
    return int(box()->document()->find(what).selectionStart());
}

// With the keys, line by line; a long line may take more than one key.
void TestLivePreview::moveCaretToLine(int line)
{
    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    for (int before = -1; box()->textCursor().blockNumber() < line;) {
        const int now = box()->textCursor().position();
        // A key that leaves the caret where it was means the line cannot be reached. Failing here
        // keeps the loop from running on without end.
        QVERIFY2(now != before, "the keys went elsewhere");
        before = now;
        pressKey(box(), Qt::Key_Down);
    }
    pressKey(box(), Qt::Key_Home);
    QCOMPARE(box()->textCursor().blockNumber(), line);
}

// The column is counted in presses of Right from the line's start and should not pass the line's
// end.
void TestLivePreview::moveCaretTo(int line, int column)
{
    moveCaretToLine(line);
    for (int k = 0; k < column; ++k)
        pressKey(box(), Qt::Key_Right);
}

QString TestLivePreview::pageMarkup() const
{
    // The outline is taken out of a clone, so reading the markup does not disturb the page that
    // the test goes on using.
    return evaluate(live(), uR"(
        (function () {
            const page = document.documentElement.cloneNode(true);
            for (const outline of page.querySelectorAll('[data-tessarin-outline]'))
                outline.remove();
            return page.outerHTML;
        })())"_s).toString();
}

QString TestLivePreview::freshPageMarkup()
{
    // Expects the pane to be shown: the first F12 hides it, and showSplit() brings it back and
    // waits for the load.
    pressKey(form_.get(), Qt::Key_F12);
    showSplit();
    return pageMarkup();
}

void TestLivePreview::pressBold()
{
    // Puts <b></b> in at the caret, which adds one tag pair to the page.
    QTest::mouseClick(form_->findChild<QPushButton *>(u"Command6(5)"_s), Qt::LeftButton);
}

// The button, the menu entry and F12 work one state. The test switches by each of them in turn and
// looks at whether the others follow.
void TestLivePreview::togglesBesideTheSource()
{
    auto *button = form_->findChild<QPushButton *>(u"Check3"_s);
    auto *entry = form_->menus().view->findChild<QAction *>(u"mnuSplitView"_s);
    QVERIFY(button && entry);
    QCOMPARE(button->toolTip(), u"Просмотр рядом"_s);
    QCOMPARE(entry->text(), u"Просмотр рядом"_s);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F12));
    QVERIFY(!live());

    showSplit();
    QVERIFY(button->isChecked());
    QVERIFY(entry->isChecked());
    auto *area = form_->findChild<QSplitter *>(u"documentArea"_s);
    QWidget *pane = area->widget(1);
    QCOMPARE(area->widget(0), box());
    QVERIFY(pane->isVisible() && box()->isVisible());
    // The pane starts to the right of the editor's last column of pixels, so the two do not
    // overlap.
    QVERIFY(pane->x() > box()->x() + box()->width() - 1);
    QVERIFY(box()->isEnabled());
    QVERIFY(entry->isEnabled() && form_->findChild<QAction *>(u"mnucut"_s)->isEnabled());

    // The surface goes back to its own place.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(area->isHidden());
    QVERIFY(!entry->isChecked());
    // While the pane is shown the editor is a child of the splitter. Hidden, it returns to the
    // splitter's parent and takes the very rectangle the splitter had.
    QCOMPARE(box()->parentWidget(), area->parentWidget());
    QCOMPARE(box()->geometry(), area->geometry());
    QVERIFY(box()->isVisible());
    entry->trigger();
    QVERIFY(pane->isVisible());
    QCOMPARE(area->widget(0), box());
    QVERIFY(button->isChecked());
    pressKey(form_.get(), Qt::Key_F12);
    QVERIFY(area->isHidden());
    QVERIFY(!button->isChecked());
}

void TestLivePreview::divisionIsRemembered()
{
    showSplit();
    auto *area = form_->findChild<QSplitter *>(u"documentArea"_s);
    QSplitterHandle *handle = area->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(120, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(120, 0));
    // Taken as a share of the width and not in pixels, so that windows of different sizes can be
    // compared.
    const double share = double(area->sizes()[0]) / (area->sizes()[0] + area->sizes()[1]);
    // Shows that the drag really moved the handle; otherwise two windows with the default division
    // would agree and prove nothing.
    QVERIFY(share < 0.45);

    // Another window, and this one again, divide alike.
    Form1 other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.findChild<QPushButton *>(u"Check3"_s)->click();
    auto *otherArea = other.findChild<QSplitter *>(u"documentArea"_s);
    const double otherShare =
        double(otherArea->sizes()[0]) / (otherArea->sizes()[0] + otherArea->sizes()[1]);
    QVERIFY2(qAbs(otherShare - share) < 0.02, qPrintable(u"%1 %2"_s.arg(share).arg(otherShare)));
}

void TestLivePreview::showsTheTextAsTyped()
{
    // The document gets a path, but no file is made there. The folder must still be empty at the
    // end, which shows that the preview works without saving.
    form_->document()->setPathik(path(u"page.html"_s));
    box()->setText(page(u"Было"_s));
    showSplit();
    QCOMPARE(bodyText(live()), u"Было"_s);

    // Typing at the end of "Было".
    moveCaretToLine(5);
    // The body's last line holds just this word, so the end of the line is the end of the text.
    pressKey(box(), Qt::Key_End);
    typeText(box(), u" и стало"_s);
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(live()), u"Было и стало"_s, engineTimeout);
    // A palette press shows as well.
    pressBold();
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(live(), u"document.querySelector('b') != null"_s).toBool(),
                             engineTimeout);
    // The editor keeps the keys and the text; nothing is written.
    QVERIFY(box()->hasFocus());
    QVERIFY(box()->text().contains(u"Было и стало<b></b>"_s));
    QVERIFY(QDir(dir_->path()).isEmpty());
    QVERIFY(form_->document()->isModified());
}

void TestLivePreview::pageAsSavingWritesIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    // When set, the charset the page declares wins over the encoding given. In the row of the new
    // page the encoding is Windows-1251 and the page declares utf-8, so utf-8 is expected.
    QTest::addColumn<bool>("declarationDecides");
    QTest::addColumn<QString>("shownIn");
    const QString words = u"Съешь же ещё этих мягких булок"_s;
    const QString undeclared = u"<html><body>%1</body></html>"_s.arg(words);
    const QString utf8 = u"<html><head><meta charset=\"utf-8\"></head><body>%1</body></html>"_s.arg(words);
    const int cp1251 = int(TextEncoding::Windows1251);
    QTest::newRow("windows-1251, declared") << page(words) << cp1251 << false << u"windows-1251"_s;
    QTest::newRow("windows-1251, undeclared") << undeclared << cp1251 << false << u"windows-1251"_s;
    QTest::newRow("utf-8, undeclared") << undeclared << int(TextEncoding::Utf8) << false << u"utf-8"_s;
    QTest::newRow("a new page declaring utf-8") << utf8 << cp1251 << true << u"utf-8"_s;
    QTest::newRow("koi8-r, declared") << page(words).replace(u"windows-1251"_s, u"koi8-r"_s)
                                      << int(TextEncoding::Koi8R) << false << u"koi8-r"_s;
}

void TestLivePreview::pageAsSavingWritesIt()
{
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(bool, declarationDecides);
    QFETCH(QString, shownIn);
    box()->setText(text);
    // The format is copied, changed in two fields and set back, so its other fields keep their
    // values.
    DocumentFormat format = form_->document()->format();
    format.encoding = TextEncoding(encoding);
    format.declarationDecides = declarationDecides;
    form_->document()->setFormat(format);
    showSplit();
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(live()), u"Съешь же ещё этих мягких булок"_s, engineTimeout);
    // Readable words alone could come from a page recoded on the way; the engine also has to name
    // the encoding that saving would use. Lower case, since it may report names such as "UTF-8".
    QCOMPARE(evaluate(live(), u"document.characterSet"_s).toString().toLower(), shownIn);
}

void TestLivePreview::relativePictures_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("next to the document") << true;
    QTest::newRow("in the program's folder for a new document") << false;
}

void TestLivePreview::relativePictures()
{
    QFETCH(bool, saved);
    if (saved) {
        QVERIFY(QDir().mkpath(path(u"pictures"_s)));
        // Copied under another name and into a subfolder, so the picture can be found beside the
        // document and not by chance in the program's folder.
        QVERIFY(QFile::copy(form_->ProgramPath + u"Sneg.gif"_s, path(u"pictures/snow.gif"_s)));
        form_->document()->setPathik(path(u"page.html"_s));
    }
    const QString picture = saved ? u"pictures/snow.gif"_s : u"Sneg.gif"_s;
    // One picture is asked for twice, by an attribute and by a style, as both have to be resolved
    // from the same folder.
    box()->setText(page(u"<img src=\"%1\"><div style=\"background: url(%1)\">фон</div>"_s.arg(picture)));
    showSplit();
    // The width stays 0 until the picture has been loaded, so 16 shows that the file was found and
    // read.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.images[0].naturalWidth"_s).toInt(), 16,
                              engineTimeout);
    QVERIFY(evaluate(live(), u"getComputedStyle(document.querySelector('div')).backgroundImage"_s)
                .toString()
                .contains(picture));
}

void TestLivePreview::largePage()
{
    // Beyond the 2 MB that a page set as a string may have.
    QString rows;
    // 3 << 20 is 3145728 characters, and in Windows-1251 a character takes one byte, so the page
    // is a good 3 MB.
    for (int k = 0; rows.size() < (3 << 20); ++k)
        rows += u"<div class=row>Строка номер %1 большой страницы</div>\r\n"_s.arg(k);
    rows += u"<div id=last>Последняя</div>"_s;
    box()->setText(page(rows));
    showSplit();
    // The last element shows that the page came through to its end. The test for null lets the
    // script give an empty string while it is still loading.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.getElementById('last') ? document.getElementById('last').textContent : ''"_s),
                              QVariant(u"Последняя"_s), engineTimeout);
    // Counted against the text, to show that nothing was lost between the start and the end.
    QCOMPARE(evaluate(live(), u"document.querySelectorAll('.row').length"_s).toInt(),
             int(rows.count(u"class=row"_s)));
}

void TestLivePreview::keepsTheScrollPosition()
{
    box()->setText(page(paragraphs(20), tallParagraphs));
    showSplit();
    evaluate(live(), u"window.scrollTo(0, 2000)"_s);
    // Waited for before typing, so that the position compared later was really reached. Twenty
    // paragraphs of 300 pixels leave room enough to scroll this far.
    QTRY_COMPARE_WITH_TIMEOUT(live()->page()->scrollPosition().y(), 2000.0, engineTimeout);
    // Typing at the end, in no element.
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), u"ещё"_s);
    // The new text has to be on the page first; otherwise the check below could pass on the page
    // as it was before the edit.
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(live()).contains(u"ещё"_s), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(live()->page()->scrollPosition().y(), 2000.0, engineTimeout);
}

void TestLivePreview::caretShowsItsElement()
{
    // Lines: 0 <html>, 1 <head>, 2 <meta>, 3 <style>, 4 </head>, 5 <body>, 6 p0, 7 p1...
    box()->setText(page(paragraphs(20), tallParagraphs));
    showSplit();
    // The outline stands 3 pixels outside its element: its top is 3 higher and its height 6
    // greater, so a paragraph of 300 gets an outline of 306. Up to 2 pixels are allowed for
    // rounding. The three answers tell a missing outline from one in the wrong place.
    const auto outlined = [this](const QString &id) {
        return evaluate(live(), uR"(
            (function () {
                const o = document.querySelector('[data-tessarin-outline]');
                if (!o) return 'none';
                const a = o.getBoundingClientRect(), e = document.getElementById('%1').getBoundingClientRect();
                return Math.abs(a.top + 3 - e.top) < 2 && Math.abs(a.height - 6 - e.height) < 2 ? 'yes' : 'elsewhere';
            })())"_s.arg(id)).toString();
    };
    // Makes sure that the paragraph is out of sight at first, so that seeing it later is the
    // caret's doing.
    QVERIFY(!inSight(live(), u"#p15"_s));
    moveCaretToLine(6 + 15);
    QTRY_VERIFY_WITH_TIMEOUT(inSight(live(), u"#p15"_s), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(outlined(u"p15"_s), u"yes"_s, engineTimeout);

    // Text typed above moves the tags; the caret still finds its element.
    moveCaretToLine(6);
    typeText(box(), u"Начало "_s);
    moveCaretToLine(6 + 3);
    QTRY_VERIFY_WITH_TIMEOUT(inSight(live(), u"#p3"_s), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(outlined(u"p3"_s), u"yes"_s, engineTimeout);

    // A tag put in above: every later tag has a new index once the page shows it.
    moveCaretToLine(6);
    pressBold();
    // Twenty paragraphs with one <b> each and the new one make 21. Waiting for them means that the
    // caret is next moved against the new numbering of the tags.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.querySelectorAll('b').length"_s).toInt(),
                              21, engineTimeout);
    moveCaretToLine(6 + 12);
    pressKey(box(), Qt::Key_End);
    // One step back from the line's end puts the caret inside </p>, so a closing tag has to lead
    // to its element as well.
    pressKey(box(), Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(inSight(live(), u"#p12"_s), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(outlined(u"p12"_s), u"yes"_s, engineTimeout);
}

// The caret in an element's text, put there with the mouse.
void TestLivePreview::caretInTextShowsItsElement()
{
    box()->setText(page(paragraphs(20), tallParagraphs));
    showSplit();
    QVERIFY(!inSight(live(), u"#p15"_s));
    QTextCursor inText(box()->document());
    // Three letters into "Абзац", which is text and not a tag.
    inText.setPosition(documentPosOf(u"Абзац 15"_s) + 3);
    box()->ensureCursorVisible();
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, box()->cursorRect(inText).center());
    // Checks that the click landed where it was aimed before anything is expected of the page.
    QCOMPARE(box()->textCursor().position(), inText.position());
    QTRY_VERIFY_WITH_TIMEOUT(inSight(live(), u"#p15"_s), engineTimeout);
}

// Edits of each kind, typed: the page they leave is the one the text makes.
void TestLivePreview::patchedPageIsTheFreshOne()
{
    // Lines: 0 <html>, 1 <head>, 2 <meta>, 3 </head>, 4 <body>, 5 p#a ...
    box()->setText(page(u"<p id=a class=x>Первый абзац</p>\r\n"
                        "<ul><li>один<li>два</ul>\r\n"
                        "<div id=d><i>наклонно</i> и прямо</div>\r\n"
                        "<script>document.getElementById('d').title = 'из сценария';</script>\r\n"
                        "<p id=z>Последний &amp; конец</p>"_s));
    showSplit();
    // Gone once the page is loaded again.
    evaluate(live(), u"window.notLoadedAgain = true"_s);
    // Column 22 is the end of "Первый": the opening tag takes 16 characters and the word 6. The
    // edit further along the line comes first, so that column 15, just before the ">", still holds
    // for the next one.
    moveCaretTo(5, 22);
    typeText(box(), u"ое"_s);
    moveCaretTo(5, 15);
    typeText(box(), u"y title=т"_s);
    // After "<ul><li>один", 12 characters. The <li> has no closing tag, so its end is found by the
    // parser.
    moveCaretTo(6, 12);
    typeText(box(), u" раз"_s);
    // Inside the word "прямо", after its second letter, so the new tag splits a text in two.
    moveCaretTo(7, 30);
    pressBold();
    // Just after the space that follows "Последний". Backspace takes the space out and "&lt;" goes
    // in before "&amp;", which the page shows as "<&".
    moveCaretTo(9, 18);
    pressKey(box(), Qt::Key_Backspace);
    typeText(box(), u"&lt;"_s);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(live()).contains(u"Последний<& конец"_s), engineTimeout);
    QVERIFY(bodyText(live()).contains(u"Первыйое абзац"_s));
    QVERIFY(bodyText(live()).contains(u"один раз"_s));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.querySelectorAll('#d b').length"_s).toInt(), 1, engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.getElementById('a').title"_s).toString(), u"т"_s,
                              engineTimeout);
    QCOMPARE(evaluate(live(), u"window.notLoadedAgain === true"_s).toBool(), true);
    // Kept before the next line loads the page anew, as the patched one is gone after that.
    const QString patched = pageMarkup();
    QCOMPARE(patched, freshPageMarkup());

    // In a script: the page is loaded again, and follows the text after that.
    evaluate(live(), u"window.notLoadedAgain = true"_s);
    // Between the closing quote of 'из сценария' and the semicolon, so the script now joins two
    // strings.
    moveCaretTo(8, 58);
    typeText(box(), u" + '!'"_s);
    // The variable is missing from the new window object, so the comparison turns false once the
    // page has been loaded again.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"window.notLoadedAgain === true"_s).toBool(), false, engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.getElementById('d').title"_s).toString(),
                              u"из сценария!"_s, engineTimeout);
    // The opening tag has grown by the 9 characters typed earlier, so the text now starts at
    // column 25 and not 16.
    moveCaretTo(5, 25);
    typeText(box(), u"Самый "_s);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(live()).startsWith(u"Самый Первыйое"_s), engineTimeout);
    QCOMPARE(pageMarkup(), freshPageMarkup());
}

void TestLivePreview::scriptsRunOnWhileTextIsTyped()
{
    // The script changes the page all the time, so the page differs from its source; an edit in
    // the second paragraph has to leave the counter alone.
    box()->setText(page(u"<p id=n>0</p>\r\n<p>Текст</p>\r\n"
                        "<script>let n = 0; setInterval(() => { document.getElementById('n').textContent = ++n; }, 20);</script>"_s));
    showSplit();
    const auto counted = [this] { return evaluate(live(), u"Number(document.getElementById('n').textContent)"_s).toInt(); };
    QTRY_VERIFY_WITH_TIMEOUT(counted() >= 5, engineTimeout);
    evaluate(live(), u"window.notLoadedAgain = true"_s);
    moveCaretTo(6, 3);
    typeText(box(), u"Новый "_s);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(live()).contains(u"Новый Текст"_s), engineTimeout);
    // Long past the pause after typing, the page is still the one that counted.
    const int typed = counted();
    // Forty more steps of 20 ms take at least 0.8 seconds, time enough for a late reload to show
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(counted() > typed + 40, engineTimeout);
    QVERIFY(evaluate(live(), u"window.notLoadedAgain === true"_s).toBool());
}

// A line held in pieces is one line on the page too.
void TestLivePreview::longLineAsTheFileHasIt()
{
    QString words;
    while (words.size() < 10000)
        words += u"слово "_s;
    // Over 10000 characters in one line, which the editor's document holds as several blocks.
    box()->setText(page(u"<p id=long>"_s + words + u"</p>"_s));
    showSplit();
    evaluate(live(), u"window.notLoadedAgain = true"_s);
    moveCaretTo(5, 20);
    typeText(box(), u"ещё "_s);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(live()).contains(u"ещё "_s), engineTimeout);
    QVERIFY(evaluate(live(), u"window.notLoadedAgain === true"_s).toBool());
    // A break between two blocks that went into the page would show here as a line feed inside the
    // paragraph.
    QVERIFY(!evaluate(live(), u"document.getElementById('long').textContent.includes('\\n')"_s).toBool());
    QCOMPARE(pageMarkup(), freshPageMarkup());
}

void TestLivePreview::clickPutsTheCaretAtTheTag()
{
    box()->setText(page(paragraphs(4)));
    showSplit();
    // Waits for the caret to move and gives -1 if it does not in time. A click that leads to where
    // the caret already stands counts as no move, so each target differs from the one before.
    const auto caretAfterClickOn = [this](const QString &selector) {
        const QPoint at = centreOf(live(), selector);
        click(live(), at);
        const int before = box()->textCursor().position();
        if (!QTest::qWaitFor([&] { return box()->textCursor().position() != before; }, engineTimeout))
            return -1;
        return box()->textCursor().position();
    };
    QCOMPARE(caretAfterClickOn(u"#p2"_s), documentPosOf(u"<p id=p2>"_s));
    // An element inside another: its own tag.
    QCOMPARE(caretAfterClickOn(u"#p3 b"_s),
             int(box()->document()->find(u"<b>"_s, documentPosOf(u"<p id=p3>"_s)).selectionStart()));
    // The focus stays in the page; the tag is marked in the source.
    QVERIFY(!box()->hasFocus());
    QCOMPARE(box()->marks(RichTextBox::MarkKind::PreviewElement).size(), 1);

    // After typing above and after a new tag, once the page shows them; the
    // user clicks into the source first.
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    QVERIFY(box()->hasFocus());
    moveCaretToLine(5);
    typeText(box(), u"Вначале "_s);
    pressBold();
    // Four paragraphs with one <b> each and the new one make 5. A click before the page has them
    // would be answered from the old order of tags.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(live(), u"document.querySelectorAll('b').length"_s).toInt(),
                              5, engineTimeout);
    QCOMPARE(caretAfterClickOn(u"#p1"_s), documentPosOf(u"<p id=p1>"_s));
}

// A break of another kind than the file's first counts once, as every other.
void TestLivePreview::tagsFoundWithBreaksOfSeveralKinds()
{
    // The frame of the page keeps CR LF, while the three breaks between the paragraphs become a
    // single LF. The last paragraph lies below them all, so an error in counting would add up
    // there.
    box()->setText(page(paragraphs(4).replace(u"\r\n"_s, u"\n"_s)));
    QVERIFY(form_->document()->hasMixedLineBreaks());
    showSplit();
    click(live(), centreOf(live(), u"#p3"_s));
    QTRY_COMPARE_WITH_TIMEOUT(box()->textCursor().position(), documentPosOf(u"<p id=p3>"_s), engineTimeout);
}

void TestLivePreview::scriptErrorsLeadToTheirLines()
{
    // Line 7 (from 1) calls what does not exist.
    box()->setText(page(u"<p>текст</p>\r\n<script>nothing();</script>"_s));
    showSplit();
    auto *errors = live()->window()->findChild<QSplitter *>(u"documentArea"_s)
                       ->findChild<QListWidget *>(u"scriptErrors"_s);
    QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, engineTimeout);
    QVERIFY(errors->isVisible());
    QVERIFY2(errors->item(0)->text().startsWith(u"Строка 7: "_s), qPrintable(errors->item(0)->text()));
    QVERIFY(errors->item(0)->text().contains(u"nothing"_s));
    // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not to
    // the list itself.
    const QPoint onError = errors->visualItemRect(errors->item(0)).center();
    QTest::mouseClick(errors->viewport(), Qt::LeftButton, {}, onError);
    QTest::mouseDClick(errors->viewport(), Qt::LeftButton, {}, onError);
    QCOMPARE(box()->textCursor().blockNumber(), 6);
    QVERIFY(box()->hasFocus());

    // Mended, the list empties and hides.
    moveCaretToLine(6);
    // Selects from the line's start to its end and deletes the script, so the page shown next has
    // no error left to list.
    pressKey(box(), Qt::SHIFT | Qt::Key_End);
    pressKey(box(), Qt::Key_Delete);
    QTRY_VERIFY_WITH_TIMEOUT(errors->isHidden(), engineTimeout);
}

TESSARIN_TEST_MAIN(TestLivePreview)
#include "tst_livepreview.moc"
