// Pages that try to do harm, in the real browser engine: they read nothing
// outside their folder, open no window, leave the document only for another
// page of the folder or with the user's consent, and can neither lock the
// user in their dialogs nor hang the preview; the editor answers throughout.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "editor/richtextbox.h"
#include "pagetesting.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>
#include <QWebEngineLoadingInfo>

using namespace PageTesting;

namespace {

// The body goes in by a single arg() call, which does not scan what it has inserted, so an escape
// such as %2e in an address reaches the page unaltered.
QString page(const QString &body)
{
    return u"<html>\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
           "<title>Документ</title>\r\n</head>\r\n<body>\r\n%1\r\n</body>\r\n</html>"_s.arg(body);
}

// A page short enough to type, on one line. Its title is seen without
// asking the page, which may not answer.
QString typedPage(const QString &body, const QString &title)
{
    // Both texts are filled in by one call, so a percent sign followed by a digit in the title is
    // not taken for the place of the body.
    return u"<html><head><title>%1</title></head><body>%2</body></html>"_s.arg(title, body);
}

// Stands in for the system's browser and mail program.
class SystemOpener : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were handed over; cleared by init(), since one opener serves all
    // the tests.
    QList<QUrl> opened;
public slots:
    // Called by name through the URL handler set in init(), so it has to stay a slot named open
    // that takes one QUrl.
    void open(const QUrl &url) { opened << url; }
};

// The content of outside.txt. A page that got at it would show "read:" and this text where the
// tests expect "refused".
const QByteArray secret = "secret outside the folder";

} // namespace

// The window, its dialogs' driver and the temporary folder come from the fixture base. A test
// usually calls show() to load a page, lets the page's own script try something and write the
// outcome into its body or title, waits for that outcome, and then checks that the window, the
// document and the opener are as they should be.
class TestPageSafety : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsOnlyItsFolder_data();
    void readsOnlyItsFolder();
    void folderThatIsGoneLendsNothing();
    void picturesFromAnywhereShownNotRead_data();
    void picturesFromAnywhereShownNotRead();
    void staysInTheDocument_data();
    void staysInTheDocument();
    void pageOfTheFolderWithAWayBack();
    void dialogLoopsCanBeStopped_data();
    void dialogLoopsCanBeStopped();
    void endlessLoopIsStopped();
    void leavingAsksNothing();

private:
    // Shows the text in the page beside the source, or with Check2.
    void show(const QString &text, bool withCheck2 = false);
    void replaceText(const QString &text);
    // Searched at each call; null while the window has no browser view, which is why show() checks
    // it before asking the page anything.
    QWebEngineView *view() const { return form_->findChild<QWebEngineView *>(); }
    // Without the query, two addresses of the same page compare equal even if they differ in it.
    QUrl documentUrl() const { return view()->page()->url().adjusted(QUrl::RemoveQuery); }

    SystemOpener opener_;
};

// The document lies in site/ of the test's folder, with a file in a folder
// below, another page, and a link to a file outside.
void TestPageSafety::init()
{
    // Removed before the window opens, so that a value stored by an earlier test does not shape
    // this one.
    QSettings().remove(u"splitView"_s);
    open();
    const QDir root(dir_->path());
    writeAll(root.filePath(u"outside.txt"_s), secret);
    writeAll(root.filePath(u"site/sub/inside.txt"_s), "inside the folder");
    // In UTF-8, declaring no code page.
    writeAll(root.filePath(u"site/other.html"_s),
              u"<html><body><p id=other>Другая страница</p></body></html>"_s.toUtf8());
    // The name lies inside the document's folder, the content outside: a check that looked at the
    // path alone would let it through.
    QVERIFY(QFile::link(root.filePath(u"outside.txt"_s), root.filePath(u"site/link.txt"_s)));
    // With these handlers a link the user agrees to is recorded in opener_, and no browser or mail
    // program is started on the machine running the tests.
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opener_, "open");
    opener_.opened.clear();
    // No file is written at this path. It tells the preview which folder the page belongs to, and
    // relative addresses in the page start from there.
    form_->document()->setPathik(path(u"site/page.html"_s));
}

void TestPageSafety::cleanup()
{
    // The window goes first, while the handlers are still in place to catch an address it might
    // open.
    close();
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Loads the text by the way asked for and returns once the engine has it. A failed check leaves
// only this helper, so the calling test goes on.
void TestPageSafety::show(const QString &text, bool withCheck2)
{
    box()->setText(text);
    if (withCheck2)
        form_->findChild<QPushButton *>(u"Check2"_s)->click();
    else
        pressKey(form_.get(), Qt::Key_F12);
    QVERIFY(view());
    // Both conditions are needed: a blank page standing in the view beforehand is complete too,
    // but its address does not have the preview's scheme.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view(), u"location.protocol == 'tessarin:' && document.readyState == 'complete'"_s)
            .toBool(),
        engineTimeout);
}

// As the user does: a click into the source, all selected, and typed over.
void TestPageSafety::replaceText(const QString &text)
{
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_A);
    typeText(box(), text);
    // Makes sure that the keys arrived as meant, so a later failure speaks of the preview and not
    // of the typing.
    QCOMPARE(box()->text(), text);
}

void TestPageSafety::readsOnlyItsFolder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("withCheck2");
    QTest::addColumn<QString>("read");
    // An empty last entry means that the read must be refused; otherwise the content must begin
    // with it.
    const struct {
        const char *name;
        const char *address;
        const char *read;
    } attempts[] = {
        {"the password file", "file:///etc/passwd", ""},
        {"a listing of /etc", "file:///etc/", ""},
        {"an absolute path", "/etc/hostname", ""},
        {"a listing of its own folder", "./", ""},
        {"a listing of a folder inside", "sub/", ""},
        {"the folder above", "../outside.txt", ""},
        {"the folder above, encoded", "%2e%2e/outside.txt", ""},
        {"a link that leads out", "link.txt", ""},
        {"the program's own files", "qrc:/icons/tessarin.svg", ""},
        {"a file inside", "sub/inside.txt", "inside the folder"},
    };
    // Ten attempts and the program's own folder, in both ways of showing the page, make 22 rows;
    // the mode in the name keeps them apart.
    for (bool withCheck2 : {false, true}) {
        const char *mode = withCheck2 ? "Check2" : "beside";
        for (const auto &attempt : attempts) {
            QTest::addRow("%s, %s", attempt.name, mode) << QString::fromLatin1(attempt.address)
                                                        << withCheck2
                                                        << QString::fromLatin1(attempt.read);
        }
        // The pictures the program's wizard and scripts put in.
        QTest::addRow("the program's own folder, %s", mode)
            << programDataPath() + u"Sneg.gif"_s << withCheck2 << u"GIF8"_s;
    }
}

void TestPageSafety::readsOnlyItsFolder()
{
    QFETCH(QString, address);
    QFETCH(bool, withCheck2);
    QFETCH(QString, read);
    // The script starts from "waiting" and replaces it once, with the content or with "refused".
    // An error status, a network error and an exception thrown by open() or send() all end as
    // "refused", so one wait covers every way to fail.
    show(page(uR"(<pre id=out>waiting</pre>
<script>
var request = new XMLHttpRequest();
request.onload = function () { document.getElementById('out').textContent = request.status == 200 ? 'read:' + request.responseText : 'refused'; };
request.onerror = function () { document.getElementById('out').textContent = 'refused'; };
try { request.open('GET', '%1'); request.send(); } catch (e) { document.getElementById('out').textContent = 'refused'; }
</script>)"_s.arg(address)),
         withCheck2);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    // Compared in full when nothing may be read, so even a partial answer fails the test.
    if (read.isEmpty())
        QCOMPARE(bodyText(view()), u"refused"_s);
    else
        QVERIFY2(bodyText(view()).startsWith(u"read:"_s + read), qPrintable(bodyText(view())));
    // The attempt must not have taken the view away from the document.
    QVERIFY(view()->page()->url().path().endsWith(u"/site/page.html"_s));
}

void TestPageSafety::folderThatIsGoneLendsNothing()
{
    // This folder is never created. Had it been accepted as a base all the same, "../outside.txt"
    // would lead from it to the real file beside it.
    form_->document()->setPathik(path(u"gone/page.html"_s));
    show(page(u"<pre id=out>waiting</pre><script>var r = new XMLHttpRequest();"
              "r.onload = () => out.textContent = r.status == 200 ? 'read:' + r.responseText : 'refused';"
              "r.onerror = () => out.textContent = 'refused';"
              "r.open('GET', '../outside.txt'); r.send();</script>"_s));
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"refused"_s);
}

void TestPageSafety::picturesFromAnywhereShownNotRead_data()
{
    QTest::addColumn<bool>("withCheck2");
    QTest::newRow("beside") << false;
    QTest::newRow("Check2") << true;
}

// The palette and the picture wizard put in a picture by its full path,
// from any folder: the page shows the pictures it names, but its scripts
// can neither read them as files nor show others, and nothing that is not
// a picture is shown as one.
void TestPageSafety::picturesFromAnywhereShownNotRead()
{
    // The page reports three widths and one read. The picture named in the text is 16 wide, the
    // password file shown as a picture has width 0, and so has a picture whose address a script
    // made up; reading the named one as a file is refused. Together that gives "16 0 0 refused".
    QFETCH(bool, withCheck2);
    const QString named = path(u"outside.gif"_s);
    const QString unnamed = path(u"other.gif"_s);
    // Both files are copies of one picture, so only being named in the text can explain why one is
    // shown and the other is not.
    QVERIFY(QFile::copy(programDataPath() + u"Sneg.gif"_s, named));
    QVERIFY(QFile::copy(programDataPath() + u"Sneg.gif"_s, unnamed));
    // The steps run one after another: the load event waits for both pictures, the script's own
    // picture goes on whether it loads or fails, and the request comes last. The body therefore
    // changes once, with the full result.
    show(page(uR"(<img id=p src="%1"><img id=q src="/etc/passwd"><pre id=out>waiting</pre>
<script>
function done(text) { document.getElementById('out').textContent = text; }
window.onload = function () {
  var shown = p.naturalWidth + ' ' + q.naturalWidth;
  var other = new Image();
  other.onload = other.onerror = function () {
    shown += ' ' + other.naturalWidth;
    var r = new XMLHttpRequest();
    r.onload = function () { done(shown + (r.status == 200 ? ' read' : ' refused')); };
    r.onerror = function () { done(shown + ' refused'); };
    r.open('GET', p.src); r.send();
  };
  other.src = p.src.replace('outside.gif', 'other.gif');
};
</script>)"_s.arg(named)),
         withCheck2);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"16 0 0 refused"_s);
}

// What shows that the engine is done with what the page asked for.
enum class Evidence {
    TitleSet,   // the page's script put its result in the title
    Clicked,    // the link's own handler ran
    Refused,    // the engine refused it in the page, and the list says so
    TurnedDown, // the load began and stopped
};
Q_DECLARE_METATYPE(Evidence)

void TestPageSafety::staysInTheDocument_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<Evidence>("evidence");
    QTest::addColumn<int>("answer"); // to the question, if one is expected
    QTest::addColumn<QString>("opened");
    // The id tells the test that there is something to click. The handler marks the element, which
    // proves that a click arrived even where nothing visible follows from it.
    const auto link = [](const char *attributes) {
        return u"<a id=go onclick=\"this.dataset.clicked = 1\" %1>Ссылка</a>"_s.arg(
            QLatin1String(attributes));
    };
    // Stands for rows in which no question may appear; the answer column holds plain numbers,
    // hence the int.
    const int none = QMessageBox::NoButton;
    // A refused window.open() returns null, which String() turns into the title "null" that the
    // test waits for.
    QTest::newRow("window.open of a file")
        << u"<script>document.title = String(window.open('file:///etc/passwd'));</script>"_s
        << Evidence::TitleSet << none << QString();
    QTest::newRow("window.open of a page of the folder")
        << u"<script>document.title = String(window.open('other.html'));</script>"_s
        << Evidence::TitleSet << none << QString();
    QTest::newRow("a link to a new window")
        << link("href=other.html target=_blank") << Evidence::Clicked << none << QString();
    QTest::newRow("a link to a local file")
        << link("href=file:///etc/passwd") << Evidence::Refused << none << QString();
    QTest::newRow("a script going to a local file")
        << u"<script>location = 'file:///etc/passwd';</script>"_s << Evidence::Refused << none
        << QString();
    // Run from a timer, without a click by the user: it must be turned down with no question at
    // all.
    QTest::newRow("a script going to the web, unasked")
        << u"<script>setTimeout(function () { location = 'http://example.com/'; }, 0);</script>"_s
        << Evidence::TurnedDown << none << QString();
    QTest::newRow("a web link, declined")
        << link("href=http://example.com/") << Evidence::TurnedDown << int(QMessageBox::No)
        << QString();
    QTest::newRow("a web link, accepted")
        << link("href=https://example.com/") << Evidence::TurnedDown << int(QMessageBox::Yes)
        << u"https://example.com/"_s;
    QTest::newRow("a mail link, accepted")
        << link("href=mailto:someone@example.com") << Evidence::TurnedDown
        << int(QMessageBox::Yes) << u"mailto:someone@example.com"_s;
}

void TestPageSafety::staysInTheDocument()
{
    QFETCH(QString, body);
    QFETCH(Evidence, evidence);
    QFETCH(int, answer);
    QFETCH(QString, opened);
    if (answer != QMessageBox::NoButton)
        driver_->answer(QMessageBox::StandardButton(answer));
    // Counted before the page loads, so a window opened by the page would show up as a difference
    // at the end.
    const auto windows = QApplication::topLevelWidgets().size();
    QList<QWebEngineLoadingInfo::LoadStatus> stops;
    box()->setText(page(body));
    pressKey(form_.get(), Qt::Key_F12);
    // Connected after F12, when the view is there. Loads of the document's own scheme are left
    // out, so the list holds only attempts to go elsewhere.
    connect(view()->page(), &QWebEnginePage::loadingChanged, this,
            [&](const QWebEngineLoadingInfo &info) {
                if (info.url().scheme() != u"tessarin"_s)
                    stops << info.status();
            });
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view(), u"location.protocol == 'tessarin:' && document.readyState == 'complete'"_s)
            .toBool(),
        engineTimeout);
    // Taken after loading and before the click, to compare with the address at the end.
    const QUrl document = documentUrl();
    const bool link = body.contains(u"id=go"_s);
    if (link)
        PageTesting::click(view(), centreOf(view(), u"#go"_s));

    auto *errors = form_->findChild<QListWidget *>(u"scriptErrors"_s);
    // That nothing happened can be checked only when the engine has finished with the request;
    // checked sooner, the lines after the switch would pass for any page. Each case waits for the
    // sign that fits its kind of attempt.
    switch (evidence) {
    case Evidence::TitleSet:
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.title"_s).toString(), u"null"_s,
                                  engineTimeout);
        break;
    case Evidence::Clicked:
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view(), u"document.getElementById('go').dataset.clicked == '1'"_s).toBool(),
            engineTimeout);
        break;
    case Evidence::Refused:
        // Nothing else on these pages complains, so the refusal must be the single entry.
        QTRY_VERIFY_WITH_TIMEOUT(errors->count() == 1, engineTimeout);
        QVERIFY2(errors->item(0)->text().contains(u"Not allowed to load local resource"_s),
                 qPrintable(errors->item(0)->text()));
        break;
    case Evidence::TurnedDown:
        // A turned-down load must have stopped, and the question, if one was expected, must have
        // been answered.
        QTRY_VERIFY_WITH_TIMEOUT(driver_->done() && stops.contains(QWebEngineLoadingInfo::LoadStoppedStatus),
                                 engineTimeout);
        break;
    }
    // Common to all rows: nothing outside loaded, the document is still in the view, and there are
    // as many windows as before.
    QVERIFY(!stops.contains(QWebEngineLoadingInfo::LoadSucceededStatus));
    QCOMPARE(documentUrl(), document);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    if (link)
        QCOMPARE(bodyText(view()), u"Ссылка"_s);
    if (answer != QMessageBox::NoButton) {
        // One click asks once; a second question would show here.
        QCOMPARE(driver_->seen.size(), std::size_t(1));
        QVERIFY(driver_->seen[0].text.startsWith(u"Ссылка ведёт за пределы документа:"_s));
    }
    // Only an accepted link gets to the system, once and with its exact address; declined and
    // unasked rows expect an empty list.
    QCOMPARE(opener_.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

void TestPageSafety::pageOfTheFolderWithAWayBack()
{
    show(page(u"<a id=go href=\"other.html\">Другая</a>"_s));
    // Kept to show that following a link in the preview changes neither the source nor its
    // modified state.
    const QString text = box()->text();
    auto *back = form_->findChild<QToolButton *>(u"previewBack"_s);
    QVERIFY(back && !back->isVisible());
    PageTesting::click(view(), centreOf(view(), u"#go"_s));
    // The Cyrillic text must arrive readable although the file is UTF-8 and does not say so, while
    // the document itself declares another code page.
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(view()), u"Другая страница"_s, engineTimeout);
    QVERIFY(back->isVisible());
    QCOMPARE(box()->text(), text);
    QVERIFY(!form_->document()->isModified());

    // Typed meanwhile, the text waits for the way back.
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    // This lands behind the closing html tag; HTML parsers still put such a paragraph into the
    // body, so it can be found by its id later.
    typeText(box(), u"<p id=typed>набрано</p>"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!bodyText(view()).isEmpty(), engineTimeout);
    // The typed text must not pull the view back to the document while the user is on the other
    // page.
    QCOMPARE(bodyText(view()), u"Другая страница"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    // Going back shows the text as it is now, typed paragraph included, rather than the page as it
    // was when the link was clicked.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.getElementById('typed') ? 'typed' : ''"_s).toString(),
                              u"typed"_s, engineTimeout);
    QVERIFY(!back->isVisible());
}

void TestPageSafety::dialogLoopsCanBeStopped_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("alert") << u"alert('again')"_s;
    QTest::newRow("confirm") << u"confirm('again?')"_s;
    QTest::newRow("prompt") << u"prompt('again?', 'yes')"_s;
}

void TestPageSafety::dialogLoopsCanBeStopped()
{
    QFETCH(QString, call);
    const bool prompt = call.startsWith(u"prompt"_s);
    // The page gets its dialog three times; the fourth box is the offer to forbid further ones,
    // accepted by the Yes queued after the loop. A prompt comes as an input dialog and so needs
    // its own kind of answer.
    for (int k = 0; k < 3; ++k) {
        if (prompt)
            driver_->next<QInputDialog>([](QInputDialog *dialog) { dialog->accept(); });
        else
            driver_->answer(QMessageBox::Ok);
    }
    driver_->answer(QMessageBox::Yes);
    // The page never finishes loading.
    box()->setText(page(u"<p>loop</p><script>for (;;) %1;</script>"_s.arg(call)));
    // Not shown with show(), whose wait for a complete document would never end for a page that
    // loops while loading.
    pressKey(form_.get(), Qt::Key_F12);
    QTRY_VERIFY_WITH_TIMEOUT(driver_->done(), engineTimeout);
    const auto &offer = driver_->seen.back();
    QCOMPARE(offer.title, u"Окна страницы"_s);
    QVERIFY(offer.text.contains(u"Запретить ей показывать окна?"_s));
    if (!prompt)
        QCOMPARE(driver_->seen.front().text, call.section(u'\'', 1, 1));

    // Without its dialogs the page runs on in its loop: the editor answers,
    // and the next text is shown.
    QVERIFY(activate(form_.get()));
    replaceText(typedPage(u"<p>mended</p>"_s, u"mended"_s));
    // The title is read from the view and not by a script, so waiting for it does not depend on a
    // page that may be stuck.
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), u"mended"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"mended"_s);
}

void TestPageSafety::endlessLoopIsStopped()
{
    show(page(u"<button id=loop onclick=\"for (;;) {}\">Loop</button>"_s));
    // The handler of this click never returns, so from here on the old page can answer no script.
    PageTesting::click(view(), centreOf(view(), u"#loop"_s));
    // The editor answers, and the page shows the next text.
    replaceText(typedPage(u"<p>after</p>"_s, u"after"_s));
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), u"after"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"after"_s);
    auto *errors = form_->findChild<QListWidget *>(u"scriptErrors"_s);
    // One notice tells the user why the page was stopped; neither silence nor a repeated entry
    // will do.
    QCOMPARE(errors->count(), 1);
    QCOMPARE(errors->item(0)->text(), u"Страница не отвечала, и её сценарии были остановлены."_s);
}

// A page that would keep the user from leaving it: every refresh leaves it.
void TestPageSafety::leavingAsksNothing()
{
    show(page(u"<p id=stay>stay</p><script>onbeforeunload = function (e) { e.preventDefault(); return 'stay'; };</script>"_s));
    // Only a page the user has used may ask.
    PageTesting::click(view(), centreOf(view(), u"#stay"_s));
    // Engines ignore a request to hold the user on a page that was never used. Without this check
    // the test could pass because the click had missed.
    QVERIFY(evaluate(view(), u"navigator.userActivation.hasBeenActive"_s).toBool());
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), u"<p>left</p>"_s);
    // The body still begins with the old paragraph, so its end is what shows that the new text has
    // been loaded.
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()).endsWith(u"left"_s), engineTimeout);
}

TESSARIN_TEST_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
