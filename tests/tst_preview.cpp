/*
 * Drives a real main window through Check2, which covers the source editor with a rendered page
 * and uncovers it again, and checks both sides of that switch. A test puts markup in the editor,
 * gives the document a path or queues an answer for the file dialog, clicks Check2, and then waits
 * for the web engine before it reads the title, text or script results. The fixture opens a window
 * before each test and closes it afterwards. Answers to dialogs have to be queued before the click
 * that raises them, because the checks follow straight after the click.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "core/layout/mainlayout.h"
#include "core/layout/twips.h"
#include "editor/richtextbox.h"
#include "pagetesting.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineView>

using PageTesting::engineTimeout;
using PageTesting::evaluate;
using PageTesting::plainText;

namespace {

QString page(const QString &title, const QString &body)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the title cannot
    // swallow the body.
    return QStringLiteral("<html>\r\n<head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
                          "<title>%1</title>\r\n</head>\r\n<body>%2<img src=\"sneg.gif\"></body>\r\n</html>")
        .arg(title, body);
}

} // namespace

class TestPreview : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheSavedFile();
    void failureLeavesTheSource_data();
    void failureLeavesTheSource();
    void eachWindowItsOwnPage();
    void coveredSourceIsLeftAlone();
    void scriptErrorLeadsBackToItsLine();
    void barsCoverTheTabs();

private:
    QPushButton *check2() const { return form_->findChild<QPushButton *>("Check2"); }
    // Null until the first preview creates the view, so callers click Check2 before they use it.
    QWebEngineView *view() const { return form_->findChild<QWebEngineView *>(); }
};

void TestPreview::init()
{
    open();
}

void TestPreview::cleanup()
{
    close();
}

void TestPreview::showsTheSavedFile()
{
    const QString saved = path("page.html");
    // The page names its picture relatively and in lower case, so the copy has to lie beside the
    // saved page under exactly that name. A picture that fails to load would report a natural
    // width of 0.
    QVERIFY(QFile::copy(programDataPath() + "Sneg.gif", path("sneg.gif")));
    box()->setText(page("Проба", "Привет, мир"));
    QVERIFY(!view());

    // The first preview of a document without a path asks for one.
    driver_->chooseFile(saved);
    check2()->click();
    QCOMPARE(form_->document()->Pathik(), saved);
    QVERIFY(QFile::exists(saved));
    QVERIFY(check2()->isChecked());
    QWidget *area = form_->webBrowserArea();
    QVERIFY(area->isVisible());
    QVERIFY(view());
    QCOMPARE(view()->geometry(), area->rect());
    // The spy can only be attached once the view exists. That is early enough: the end of the load
    // is reported from the event loop, which does not run again before the wait below.
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, engineTimeout);
    QVERIFY(loaded.at(0).at(0).toBool());
    QCOMPARE(view()->url().path(), saved);
    QCOMPARE(view()->title(), QString("Проба"));
    QCOMPARE(plainText(view()).trimmed(), QString("Привет, мир"));
    // The picture next to the file loads.
    QCOMPARE(evaluate(view(), "document.images[0].naturalWidth").toInt(), 16);

    check2()->click();
    QVERIFY(area->isHidden());
    QVERIFY(!check2()->isChecked());

    // Shown again, without a dialog: the current text.
    box()->setText(page("Вторая", "Снова"));
    check2()->click();
    // The spy still watches the view of the first preview, so a count of 2 also shows that the
    // same view was used again.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, engineTimeout);
    QVERIFY(loaded.at(1).at(0).toBool());
    QCOMPARE(view()->title(), QString("Вторая"));
    QCOMPARE(plainText(view()).trimmed(), QString("Снова"));
    QVERIFY(check2()->isChecked());
}

void TestPreview::failureLeavesTheSource_data()
{
    QTest::addColumn<QString>("pathik");
    QTest::newRow("save dialog cancelled") << QString();
    // plain.txt is an ordinary file, so nothing can be created beneath it and the save has to
    // fail.
    QTest::newRow("write fails") << "plain.txt/page.html";
}

void TestPreview::failureLeavesTheSource()
{
    QFETCH(QString, pathik);
    TESSARIN_CHECKED(writeAll(path("plain.txt"), QByteArray()));
    if (pathik.isEmpty())
        driver_->cancelFileDialog();
    else
        driver_->answer(QMessageBox::Ok);
    // An empty path is passed on as it is, because only a document without a path brings up the
    // save dialog. The other row gets a full path in the test's folder and goes straight to
    // writing.
    form_->document()->setPathik(pathik.isEmpty() ? pathik : path(pathik));
    check2()->click();
    QVERIFY(!check2()->isChecked());
    QVERIFY(form_->webBrowserArea()->isHidden());
    QCOMPARE(form_->document()->Pathik(), pathik.isEmpty() ? pathik : path(pathik));
    if (!pathik.isEmpty()) {
        // A failed comparison leaves the function, so the first entry is read only when there is
        // one.
        QCOMPARE(driver_->seen.size(), std::size_t(1));
        QVERIFY(driver_->seen[0].text.startsWith("Не удалось сохранить файл"));
    }
}

// A second main window previews its own document; the first keeps its page.
void TestPreview::eachWindowItsOwnPage()
{
    Form1 other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    const QList<std::pair<Form1 *, QString>> windows{{form_.get(), "Первая"}, {&other, "Вторая"}};
    // The title also serves as body and file name, so each window saves and loads a file of its
    // own. The fixture's window goes first, which lets the check after the loop show that the
    // later preview did not change it.
    for (const auto &[form, title] : windows) {
        form->richTextBox()->setText(page(title, title));
        form->document()->setPathik(dir_->filePath(title + ".html"));
        form->findChild<QPushButton *>("Check2")->click();
        auto *view = form->findChild<QWebEngineView *>();
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), title, engineTimeout);
    }
    QCOMPARE(view()->title(), QString("Первая"));
    QVERIFY(view() != other.findChild<QWebEngineView *>());
    QVERIFY(form_->webBrowserArea()->isVisible());
    // This window is not the fixture's, so the test clears the modified mark itself before the
    // window is destroyed.
    other.document()->setModified(false);
}

void TestPreview::coveredSourceIsLeftAlone()
{
    form_->document()->setPathik(path("page.html"));
    box()->setText(page("Проба", "Текст страницы"));
    // Typing leaves a step to undo. A stray Ctrl+Z during the preview would take the word out, and
    // the last check needs the same step to be still there.
    typeText(box(), "typed");
    const QString text = box()->text();
    const QStringList commands{"mnucopy", "mnucut", "mnupaste", "mnuall", "mnuUndo"};

    check2()->click();
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, engineTimeout);
    QVERIFY(!box()->isEnabled());
    for (const QString &name : commands)
        QVERIFY2(!form_->findChild<QAction *>(name)->isEnabled(), qPrintable(name));
    // The page has the keys: the menu's and the surface's own.
    QWidget *focus = QApplication::focusWidget();
    // The keyboard focus sits on a widget inside the view, not on the view itself, so the keys
    // below are sent to that inner widget.
    QVERIFY(focus && view()->isAncestorOf(focus));
    // Select all comes first, so that a cut, Delete or letter that got through to the source would
    // replace or remove all of it.
    for (const QKeyCombination keys :
         {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_Z,
          Qt::CTRL | Qt::Key_V, QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_X)})
        pressKey(focus, keys);
    QCOMPARE(box()->text(), text);
    // Copying from the page still works.
    QGuiApplication::clipboard()->clear();
    pressKey(focus, Qt::CTRL | Qt::Key_A);
    pressKey(focus, Qt::CTRL | Qt::Key_C);
    // The engine fills the clipboard asynchronously, hence the wait. The clipboard was emptied
    // before, so older text cannot satisfy it.
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith("Текст страницы"),
                             engineTimeout);
    QCOMPARE(box()->text(), text);

    check2()->click();
    QVERIFY(box()->isEnabled());
    QVERIFY(box()->hasFocus());
    for (const QString &name : commands)
        QVERIFY2(form_->findChild<QAction *>(name)->isEnabled(), qPrintable(name));
    // The undo history has to survive the preview: one step back removes the typed word.
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QVERIFY(!box()->text().contains("typed"));
}

// Calls a function that is defined nowhere, so the page reports an error, and then follows the
// list entry back to the source.
void TestPreview::scriptErrorLeadsBackToItsLine()
{
    form_->document()->setPathik(path("page.html"));
    // The script is on line 7, counted from 1.
    box()->setText(page("Проба", "\r\n<script>missing();</script>"));
    check2()->click();
    auto *errors = form_->webBrowserArea()->findChild<QListWidget *>("scriptErrors");
    QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, engineTimeout);
    QVERIFY2(errors->item(0)->text().startsWith("Строка 7: "), qPrintable(errors->item(0)->text()));
    // The item's rectangle is in viewport coordinates, so the clicks go to the viewport rather
    // than to the list.
    const QPoint onError = errors->visualItemRect(errors->item(0)).center();
    QTest::mouseClick(errors->viewport(), Qt::LeftButton, {}, onError);
    QTest::mouseDClick(errors->viewport(), Qt::LeftButton, {}, onError);
    // Back to the source, at the line.
    QVERIFY(form_->webBrowserArea()->isHidden());
    QVERIFY(!check2()->isChecked());
    QCOMPARE(box()->textCursor().blockNumber(), 6);
    QVERIFY(box()->hasFocus());
}

// Shown over the tabs, the way back from another page of the folder hides
// them: nothing of them shows through the bar.
void TestPreview::barsCoverTheTabs()
{
    TESSARIN_CHECKED(writeAll(path("other.html"), "<html><body>Другая</body></html>"));
    form_->document()->setPathik(path("page.html"));
    box()->setText(page("Проба", "<a id=go href=\"other.html\">Другая</a>"));
    check2()->click();
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, engineTimeout);
    // Asks the page for the middle of the link: with x 8 and width 60 the result is 38. The local
    // name hides box(), which is not needed any more here.
    const QVariantList box = evaluate(view(), "(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                              "(document.getElementById('go').getBoundingClientRect())")
                                 .toList();
    // Mouse input is handled by the view's focus proxy, so the click is sent there to reach the
    // page.
    QWidget *surface = view()->focusProxy();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(box.value(0).toInt(), box.value(1).toInt()));
    auto *back = form_->findChild<QWidget *>("previewBack");
    QTRY_VERIFY_WITH_TIMEOUT(back->isVisible(), engineTimeout);
    QWidget *bar = back->parentWidget();
    QWidget *tabs = form_->findChild<QWidget *>("Frame1");
    QWidget *client = form_->centralWidget();
    const QRect barInClient(bar->mapTo(client, QPoint(0, 0)), bar->size());
    // Without an overlap the comparison of pictures below would prove nothing about the tabs.
    QVERIFY(barInClient.intersects(tabs->geometry()));
    // The bar alone, on the window's own colour, and the bar where it is.
    QCOMPARE(client->grab(barInClient).toImage().convertToFormat(QImage::Format_RGB32),
             bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TESSARIN_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
