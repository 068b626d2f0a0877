/*
 * Drives the main window through its own controls to check which code page a page is read in,
 * shown in and saved in. Each test writes bytes or starts from the startup document, opens or
 * edits through the window, then compares three things: the text in the box, the label with the
 * code page, and the bytes on disk. A page's declaration and its bytes may disagree, and much of
 * the checking is about which of the two wins and when the warning shows. File names and answers
 * to questions are handed to the driver before the step that brings the dialog up.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The head must bring its own line end, while the body is put between its tags as it is. The
// result ends in a line end, so a save has none to add and the bytes can be compared directly.
QString page(const QString &head, const QString &body)
{
    return "<html>\r\n<head>\r\n" + head + "</head>\r\n<body>" + body + "</body>\r\n</html>\r\n";
}

// Ends in a line end so that it can be passed to page() as the head; saveIn_data() cuts those two
// characters off again.
QString metaCharset(const QString &name)
{
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\">\r\n";
}

// Letters outside ASCII make the bytes differ from one code page to another, and the sentence has
// enough of them for the code page to be told from the bytes.
const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок");

} // namespace

class TestEncodingMenu : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void codePageOfAPage_data();
    void codePageOfAPage();
    void newDocumentFollowsItsDeclaration();
    void disagreeingDeclarationCorrected();
    void reopenIn_data();
    void reopenIn();
    void saveIn_data();
    void saveIn();

private:
    // The label is read anew at each call, so a test can compare it before and after a step.
    QString shownEncoding() const { return form_->findChild<QLabel *>("codePage")->text(); }
    QLabel *warning() const { return form_->findChild<QLabel *>("declarationWarning"); }
    void openThroughDialog(const QString &name);
    void clickIntoText();
    void selectDeclaredCodePage(const char *name);
    void trigger(const QString &name) { form_->findChild<QAction *>(name)->trigger(); }
};

void TestEncodingMenu::init()
{
    open();
}

void TestEncodingMenu::cleanup()
{
    close();
}

// QCOMPARE and QVERIFY return only from this helper, not from the test that calls it, which is why
// the calls are wrapped in a check of their own.
void TestEncodingMenu::openThroughDialog(const QString &name)
{
    // The name has to be waiting before the click, because the click comes back only when the
    // dialog is closed.
    driver_->chooseFile(path(name));
    form_->findChild<QPushButton *>("Command3")->click();
    QCOMPARE(form_->document()->Pathik(), path(name));
    QVERIFY(activate(form_.get())); // the dialog gone, as the window manager does
}

// The point lies in the top left corner of the visible text, so what is typed next goes in at the
// start of a page that is not scrolled.
void TestEncodingMenu::clickIntoText()
{
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
}

// Selects by keys the code page that the startup document's fourth line declares.
void TestEncodingMenu::selectDeclaredCodePage(const char *name)
{
    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    for (int line = 0; line < 3; ++line)
        pressKey(box(), Qt::Key_Down);
    // Two characters follow the name on that line, so two steps left put the caret right behind
    // it. The shifted steps then select backwards, five of them for "utf-8", and typing replaces
    // the selection.
    pressKey(box(), Qt::Key_End);
    pressKey(box(), Qt::Key_Left);
    pressKey(box(), Qt::Key_Left);
    for (int c = 0; c < int(qstrlen(name)); ++c)
        pressKey(box(), Qt::SHIFT | Qt::Key_Left);
}

void TestEncodingMenu::codePageOfAPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("codePage"); // the one the typed text is saved in
    QTest::addColumn<bool>("warned");
    QTest::newRow("ascii page declaring utf-8 is saved as utf-8")
        << page("<meta charset=\"utf-8\">\r\n", "").toLatin1() << "UTF-8" << QByteArray("UTF-8") << false;
    // ASCII bytes read the same in either code page, so here the declaration alone decides and
    // there is nothing to warn about.
    QTest::newRow("ascii page declaring koi8-r is saved as koi8-r")
        << page(metaCharset("koi8-r"), "").toLatin1() << "KOI8-R" << QByteArray("KOI8-R") << false;
    // The Russian letters in windows-1251 do not form valid UTF-8, so the bytes overrule the
    // declaration and the warning shows.
    QTest::newRow("windows-1251 page declaring utf-8 stays windows-1251")
        << encoded("windows-1251", page("<meta charset=\"utf-8\">\r\n", russian)) << "Windows-1251"
        << QByteArray("windows-1251") << true;
    QTest::newRow("utf-8 page declaring windows-1251 stays utf-8")
        << page(metaCharset("windows-1251"), russian).toUtf8() << "UTF-8" << QByteArray("UTF-8") << true;
}

void TestEncodingMenu::codePageOfAPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codePage);
    QFETCH(bool, warned);
    TESSARIN_CHECKED(writeAll(path("page.html"), bytes));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    QTEST(shownEncoding(), "shown");
    // Polls because the warning may follow the loading with a delay. In the rows that expect none
    // the first look is already enough.
    QTRY_COMPARE(warning()->isVisible(), warned);
    clickIntoText();
    // The ASCII rows need these letters: without them the saved bytes would be the same in every
    // code page listed and the comparison below would prove nothing.
    typeText(box(), QStringLiteral("Жук "));
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(path("page.html")), encoded(codePage, box()->text()));
    // Saving must not switch the code page shown, not even where the declaration disagrees with
    // it.
    QTEST(shownEncoding(), "shown");
}

void TestEncodingMenu::newDocumentFollowsItsDeclaration()
{
    QCOMPARE(shownEncoding(), QString("Windows-1251"));
    // Nothing has been saved yet, so there is no file to reopen. The same entry is checked to be
    // enabled after the first save.
    QVERIFY(!form_->findChild<QAction *>("mnuReopenInUTF8")->isEnabled());
    // The user edits the startup document's declaration by hand.
    clickIntoText();
    selectDeclaredCodePage("windows-1251");
    typeText(box(), "utf-8");
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), russian);
    // With no file behind the document the declaration decides, so editing it by hand moves the
    // label and raises no warning.
    QTRY_COMPARE(shownEncoding(), QString("UTF-8"));
    QVERIFY(!warning()->isVisible());

    driver_->chooseFile(path("new.html"));
    form_->findChild<QPushButton *>("Command2")->click();
    QVERIFY(box()->text().contains("charset=utf-8"));
    // The box's text has no line end at its close here; the save adds one to the file and leaves
    // the box alone.
    QCOMPARE(readAll(path("new.html")), (box()->text() + "\r\n").toUtf8());
    QVERIFY(form_->findChild<QAction *>("mnuReopenInUTF8")->isEnabled());
    QVERIFY(activate(form_.get()));

    // Saved with letters beyond ASCII, the file's bytes decide from now on.
    selectDeclaredCodePage("utf-8");
    typeText(box(), "koi8-r");
    QTRY_VERIFY(warning()->isVisible());
    QCOMPARE(shownEncoding(), QString("UTF-8"));
}

void TestEncodingMenu::disagreeingDeclarationCorrected()
{
    const QString text = page("<meta charset=\"utf-8\">\r\n", russian);
    TESSARIN_CHECKED(writeAll(path("page.html"), encoded("windows-1251", text)));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    QTRY_VERIFY(warning()->isVisible());
    QCOMPARE(warning()->text(), QString("Объявлена «utf-8»"));
    QCOMPARE(warning()->toolTip(), QString("Страница объявляет кодировку «utf-8», а файл сохраняется в Windows-1251"));
    auto *correct = form_->findChild<QToolButton *>("correctDeclaration");
    auto *reopen = form_->findChild<QToolButton *>("reopenInDeclared");
    QCOMPARE(correct->text(), QString("Исправить"));
    QCOMPARE(reopen->text(), QString("Открыть в UTF-8"));

    correct->click();
    // Only the name between the quotes changes; the quotes and the rest of the page stay, so a
    // plain replacement gives the expected text.
    QCOMPARE(box()->text(), QString(text).replace("charset=\"utf-8\"", "charset=\"windows-1251\""));
    QTRY_VERIFY(!warning()->isVisible());
    // One undo step brings the old declaration back.
    clickIntoText();
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), text);
    QTRY_VERIFY(warning()->isVisible());
    // The correction was never saved, so undoing it leads back to the text as loaded and the
    // document counts as unchanged.
    QVERIFY(!form_->document()->isModified());

    // The bytes are no UTF-8: opening them so is refused, nothing is lost.
    driver_->answer(QMessageBox::Ok);
    reopen->click();
    // Exactly one message box in the whole test: correcting and undoing asked nothing, and the
    // refusal spoke once.
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].text,
             QString("Не удалось открыть файл «%1»: в нём есть байты, которые не читаются как UTF-8.")
                 .arg(QDir::toNativeSeparators(path("page.html"))));
    QCOMPARE(box()->text(), text);
}

void TestEncodingMenu::reopenIn_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changedFirst"); // typed before: the usual question comes first
    QTest::newRow("koi8-r") << QByteArray("KOI8-R") << "mnuReopenInKOI8R" << "KOI8-R" << false;
    QTest::newRow("cp866") << QByteArray("IBM866") << "mnuReopenInCP866" << "CP866" << false;
    QTest::newRow("koi8-r after a change") << QByteArray("KOI8-R") << "mnuReopenInKOI8R" << "KOI8-R" << true;
}

void TestEncodingMenu::reopenIn()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, entry);
    QFETCH(bool, changedFirst);
    // Too few letters to tell the code page by: read as Windows-1251.
    const QString text = page("", QStringLiteral("<p>Привет, мир!</p>"));
    const QByteArray bytes = encoded(codePage, text);
    TESSARIN_CHECKED(writeAll(path("page.html"), bytes));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    QCOMPARE(shownEncoding(), QString("Windows-1251"));
    // Makes sure the page really was misread at first; otherwise reopening it would have nothing
    // to repair.
    QVERIFY(box()->text() != text);
    if (changedFirst) {
        clickIntoText();
        typeText(box(), "x");
        // Answers No to the question about saving, so the typed "x" is dropped and the file is
        // read again as it lies on disk.
        driver_->answer(QMessageBox::No);
    }
    trigger(entry);
    // One question when something was typed before, none when the document was unchanged.
    QCOMPARE(driver_->seen.size(), std::size_t(changedFirst ? 1 : 0));
    QVERIFY(activate(form_.get()));
    QCOMPARE(box()->text(), text);
    QTEST(shownEncoding(), "shown");
    QVERIFY(!form_->document()->isModified());
    // Saved again, the file is what it was.
    clickIntoText();
    // An edit that cancels itself out: the save runs on a touched document whose text is the same,
    // so the bytes must match those first written.
    typeText(box(), "y");
    pressKey(box(), Qt::Key_Backspace);
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(path("page.html")), bytes);
}

void TestEncodingMenu::saveIn_data()
{
    QTest::addColumn<QString>("before"); // the document's text, empty: the startup document
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("after"); // the text saved
    QTest::addColumn<QString>("shown");
    const QString startup = StartupDocument::text();
    QTest::newRow("startup document in utf-8")
        << QString() << "mnuSaveInUTF8" << QByteArray("UTF-8")
        << QString(startup).replace("windows-1251", "utf-8") << "UTF-8";
    QTest::newRow("startup document in koi8-r")
        << QString() << "mnuSaveInKOI8R" << QByteArray("KOI8-R")
        << QString(startup).replace("windows-1251", "koi8-r") << "KOI8-R";
    // The name declared and the name shown differ here: the page says "ibm866" while the label
    // says "CP866".
    QTest::newRow("startup document in cp866")
        << QString() << "mnuSaveInCP866" << QByteArray("IBM866")
        << QString(startup).replace("windows-1251", "ibm866") << "CP866";
    const QString undeclared = page("<title>t</title>\r\n", russian);
    // The line end after the head tag is already in the page, so the added tag comes without its
    // own. "<head>" then the title becomes "<head>", the new tag on a line of its own, then the
    // title.
    QTest::newRow("a page without declaration gains one")
        << undeclared << "mnuSaveInUTF8" << QByteArray("UTF-8")
        << QString(undeclared).replace("<head>", "<head>\r\n" + metaCharset("utf-8").chopped(2)) << "UTF-8";
}

void TestEncodingMenu::saveIn()
{
    QFETCH(QString, before);
    QFETCH(QString, entry);
    QFETCH(QByteArray, codePage);
    QFETCH(QString, after);
    if (!before.isEmpty()) {
        TESSARIN_CHECKED(writeAll(path("page.html"), encoded("windows-1251", before)));
        TESSARIN_CHECKED(openThroughDialog("page.html"));
    } else {
        // The startup document has no file yet, so the save will ask for a name and finds this one
        // waiting.
        driver_->chooseFile(path("page.html"));
    }
    const QString original = box()->text();
    trigger(entry);
    QCOMPARE(box()->text(), after);
    // A line end is added only where the text lacks one, so the page built by page() is written
    // exactly as it stands.
    QCOMPARE(readAll(path("page.html")), encoded(codePage, after + (after.endsWith("\r\n") ? "" : "\r\n")));
    QTEST(shownEncoding(), "shown");
    QVERIFY(!warning()->isVisible());
    // The declaration's change is one undo step.
    QVERIFY(activate(form_.get()));
    clickIntoText();
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    // Undo brings back the text in the box, including a page that had no declaration before.
    QCOMPARE(box()->text(), original);
}

TESSARIN_TEST_MAIN(TestEncodingMenu)
#include "tst_encodingmenu.moc"
