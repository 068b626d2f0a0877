#include "app/documentfiles.h"
#include "app/form1.h"
#include "app/recoverycopy.h"
#include "app/recoveryoffer.h"
#include "app/statefolders.h"
#include "app/windowsession.h"
#include "core/document/document.h"
#include "core/document/recoveryrecord.h"
#include "editor/richtextbox.h"
#include "programondisplay.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

#include <csignal>

namespace {

// The copies in a folder that hold a text containing the words.
QStringList copiesWith(const QString &folder, const QString &words)
{
    // A file that does not parse as a record is passed over rather than failing the test, and a
    // folder that does not exist gives an empty list, so this can be polled before the program has
    // written anything.
    QStringList found;
    for (const QFileInfo &copy : QDir(folder).entryInfoList({"*.recovery"}, QDir::Files)) {
        const std::optional<RecoveryRecord> record = RecoveryRecord::parse(readAll(copy.filePath()));
        if (record && record->text.contains(words))
            found << copy.filePath();
    }
    return found;
}

// The text of the window's copy; null while there is none.
QString copiedText(const RecoveryCopy *copy)
{
    if (copy->filePath().isEmpty())
        return {};
    const std::optional<RecoveryRecord> record = RecoveryRecord::parse(readAll(copy->filePath()));
    return record ? record->text : QString();
}

// The windows the program kept for its next start, in its settings under home.
QList<WindowState> keptWindows(const QString &home)
{
    const QSettings settings(home + "/config/tessarin/tessarin.conf", QSettings::IniFormat);
    QList<WindowState> states;
    for (const QVariant &entry : settings.value("window/last").toList()) {
        const QVariantMap map = entry.toMap();
        states.append({map.value("path").toString(), map.value("caret").toInt(), map.value("topLine").toInt(),
                       map.value("split").toBool()});
    }
    return states;
}

// Ends the program as the desktop does at its end: it keeps what it must.
void endFromOutside(ProgramOnDisplay &run)
{
    run.program().terminate();
    QVERIFY(run.program().waitForFinished(20000));
    QCOMPARE(run.program().exitCode(), 128 + SIGTERM);
}

} // namespace

class TestRecovery : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restoredAfterTheProgramIsKilled_data();
    void restoredAfterTheProgramIsKilled();
    void copyFollowsTheDocument_data();
    void copyFollowsTheDocument();
    void copyKeepsEveryCharacter_data();
    void copyKeepsEveryCharacter();
    void failedCopyIsReported();
    void copyTakenWhileTypingGoesOn();
    void offerAnswers_data();
    void offerAnswers();
    void lastWindowsComeBack();
    void lastClosedWindowIsKept();
    void reopenLeavesOutWhatIsOpenOrGone();

private:
    // Where a restored text is to go. The tests pass this to the offer as a callback, and the
    // answer here is the form already open.
    RecoveryOffer::Window formWindow() const { return {form_->documentFiles(), form_->recoveryCopy()}; }
    void typeInto(const QString &text);
};

void TestRecovery::init()
{
    open();
    // The program's own pauses, shortened: a copy soon after the keys stop.
    form_->recoveryCopy()->setPauses({std::chrono::milliseconds(100), std::chrono::seconds(60)});
}

void TestRecovery::cleanup()
{
    // The form is closed before the wait, so that a write or removal begun by closing is finished
    // too and does not run into the next row.
    close();
    RecoveryCopy::waitForWrites();
}

void TestRecovery::typeInto(const QString &text)
{
    // The click in the top left corner gives the box the focus and puts the caret at the start, so
    // the text lands before what is there. copyKeepsEveryCharacter counts on this when it expects
    // "x" in front of the bytes.
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    typeText(box(), text);
}

void TestRecovery::restoredAfterTheProgramIsKilled_data()
{
    QTest::addColumn<bool>("terminated"); // SIGTERM while a question is open, else kill -9
    QTest::newRow("kill -9 after the copy was written") << false;
    QTest::newRow("SIGTERM before it was") << true;
}

void TestRecovery::restoredAfterTheProgramIsKilled()
{
    QFETCH(bool, terminated);
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
        QSKIP("Needs Xvfb and xdotool.");
    const QString page = dir_->filePath("page.html");
    const QString original = QStringLiteral("<p>Привет</p>\r\n");
    TESSARIN_CHECKED(writeAll(page, original.toUtf8()));
    ProgramOnDisplay run(dir_->filePath("home"));
    QVERIFY(run.startServer());
    run.startProgram({page});
    const QString window = run.xdotool({"search", "--sync", "--name", "Tessarin V1.0$"});
    QVERIFY(!window.isEmpty());
    run.xdotool({"windowfocus", "--sync", window});
    // Into the text below its last line, as the user clicks.
    run.xdotool({"mousemove", "--window", window, "300", "400", "click", "1"});
    run.xdotool({"type", "--delay", "20", "typed"});

    if (terminated) {
        // The question is up once every key before it has been handled.
        run.xdotool({"key", "ctrl+n"});
        QVERIFY(!run.xdotool({"search", "--sync", "--name", "^Сохранить\\?$"}).isEmpty());
        run.program().terminate();
        QVERIFY(run.program().waitForFinished(20000));
        QCOMPARE(run.program().exitCode(), 128 + SIGTERM);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(copiesWith(run.recoveryFolder(), "typed").size(), 1, 20000);
        // A running program's copy is not offered to another.
        RecoveryOffer::offer(run.recoveryFolder(), form_.get(), [this] { return formWindow(); });
        QVERIFY(driver_->unexpected.isEmpty());
        ::kill(pid_t(run.program().processId()), SIGKILL);
        QVERIFY(run.program().waitForFinished());
    }
    const QStringList copies = copiesWith(run.recoveryFolder(), "typed");
    QCOMPARE(copies.size(), 1);

    // The next start offers it.
    QString question;
    QString details;
    driver_->next<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        details = box->informativeText();
        box->button(QMessageBox::Yes)->click();
    });
    RecoveryOffer::offer(run.recoveryFolder(), form_.get(), [this] { return formWindow(); });
    QCOMPARE(question, QString("Восстановить несохранённый текст?"));
    QVERIFY2(details.startsWith("Файл: " + QDir::toNativeSeparators(page) + "\nИзменён: "), qPrintable(details));
    QVERIFY(QDateTime::fromString(details.section("Изменён: ", 1), "dd.MM.yyyy HH:mm:ss").isValid());
    const QString text = box()->text();
    QVERIFY2(text.contains("typed"), qPrintable(text));
    QCOMPARE(QString(text).remove("typed"), original);
    QCOMPARE(form_->document()->Pathik(), page);
    QCOMPARE(form_->findChild<QLabel *>("codePage")->text(), QString("UTF-8"));
    QVERIFY(form_->document()->isModified());

    // Saved, it is the file, and the copy goes.
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(page), (text + "\r\n").toUtf8());
    RecoveryCopy::waitForWrites();
    QVERIFY(!QFile::exists(copies.first()));
}

// The words in "then" choose the branch in the test. Those beginning with "close" are told apart
// by their ending, and a word matching no branch means further typing.
void TestRecovery::copyFollowsTheDocument_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("kept");
    QTest::newRow("saved: removed") << "save" << false;
    QTest::newRow("undone to the saved text: removed") << "undo" << false;
    QTest::newRow("changes dropped on closing: removed") << "close, no" << false;
    QTest::newRow("closing cancelled: kept") << "close, cancel" << true;
    QTest::newRow("typing goes on: kept, with the new text") << "type" << true;
}

void TestRecovery::copyFollowsTheDocument()
{
    QFETCH(QString, then);
    QFETCH(bool, kept);
    const QString page = dir_->filePath("page.html");
    driver_->chooseFile(page);
    form_->findChild<QPushButton *>("Command2")->click();
    QVERIFY(activate(form_.get())); // the dialog gone, as the window manager does
    typeInto("first");
    RecoveryCopy *copy = form_->recoveryCopy();
    QTRY_COMPARE_WITH_TIMEOUT(copiedText(copy), box()->text(), 10000);
    const QString file = copy->filePath();
    QCOMPARE(RecoveryRecord::parse(readAll(file))->path, page);
    // For the user alone.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());

    if (then == "save") {
        form_->findChild<QPushButton *>("Command2")->click();
    } else if (then == "undo") {
        pressKey(box(), Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form_->document()->isModified());
    } else if (then.startsWith("close")) {
        driver_->answer(then.endsWith("no") ? QMessageBox::No : QMessageBox::Cancel);
        form_->close();
    } else {
        typeText(box(), " second");
        QTRY_COMPARE_WITH_TIMEOUT(copiedText(copy), box()->text(), 10000);
    }
    RecoveryCopy::waitForWrites();
    QCOMPARE(QFile::exists(file), kept);
}

void TestRecovery::copyKeepsEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("breaks of three kinds") << QByteArray("a\r\nb\nc\rd\r\n");
    QTest::newRow("lone CRs only") << QByteArray("a\rb\r");
    // U+2029 is the text document's own paragraph separator, and U+FDD0 and U+FDD1 mark the bounds
    // of its frames, so none of them can stand in it as plain text.
    QTest::newRow("characters the text document cannot hold")
        << QString::fromUtf16(u"a\u2029b\uFDD0c\uFDD1\r\n").toUtf8();
}

// The copy holds the text as the file does, and restored and saved it is
// the file with what was typed, byte for byte.
void TestRecovery::copyKeepsEveryCharacter()
{
    QFETCH(QByteArray, bytes);
    const QString page = dir_->filePath("page.html");
    TESSARIN_CHECKED(writeAll(page, bytes));
    driver_->chooseFile(page);
    form_->findChild<QPushButton *>("Command3")->click();
    QVERIFY(activate(form_.get()));
    typeInto("x");
    const QString typed = box()->text();
    QTRY_COMPARE_WITH_TIMEOUT(copiedText(form_->recoveryCopy()), typed, 10000);

    // Left by a crash: the changes dropped here, the copy offered again.
    const QString left = dir_->filePath("left");
    QVERIFY(QDir().mkpath(left));
    QVERIFY(QFile::copy(form_->recoveryCopy()->filePath(), left + "/left.recovery"));
    driver_->answer(QMessageBox::No);
    form_->findChild<QPushButton *>("Command1")->click();
    driver_->answer(QMessageBox::Yes);
    RecoveryOffer::offer(left, form_.get(), [this] { return formWindow(); });
    QCOMPARE(box()->text(), typed);
    form_->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(readAll(page), "x" + bytes);
}

// A copy that cannot be written is told in the status line, once, and the
// word goes when copies are written again.
void TestRecovery::failedCopyIsReported()
{
    const QString folder = StateFolders::recovery();
    // Must succeed, or the file that is to block the folder could not take its name. The block
    // below closes that file before typing starts.
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder); // a file where the folder must be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    typeInto("first");
    QStatusBar *status = form_->statusBar();
    // Only the beginning is compared, as the reason that follows depends on the system.
    QTRY_VERIFY_WITH_TIMEOUT(status->currentMessage().startsWith("Копия для восстановления не записана: "),
                             10000);
    QVERIFY(QFile::remove(folder));
    // A further change is what brings the next attempt to write, now that the folder can be made
    // again.
    typeInto(" second");
    QTRY_VERIFY_WITH_TIMEOUT(status->currentMessage().isEmpty(), 10000);
    RecoveryCopy::waitForWrites();
    QVERIFY(QFile::exists(form_->recoveryCopy()->filePath()));
}

// Typing that never stops for the pause still gets a copy once the longest
// wait is over: each key restarts the one, never the other.
void TestRecovery::copyTakenWhileTypingGoesOn()
{
    RecoveryCopy *copy = form_->recoveryCopy();
    copy->setPauses({std::chrono::hours(1), std::chrono::milliseconds(300)});
    typeInto("a");
    // A key between every look, far more often than the longest wait.
    QTRY_VERIFY_WITH_TIMEOUT((typeText(box(), "a"), copiedText(copy).startsWith("aa")), 10000);
}

void TestRecovery::offerAnswers_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("kept");
    // Restoring keeps the copy, because the text is still unsaved. It is deleted only on Discard,
    // while Ignore leaves it for another time.
    QTest::newRow("restore") << QMessageBox::Yes << true << true;
    QTest::newRow("delete") << QMessageBox::Discard << false << false;
    QTest::newRow("later: offered again at the next start") << QMessageBox::Ignore << false << true;
}

void TestRecovery::offerAnswers()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, restored);
    QFETCH(bool, kept);
    // A copy a crash left: text, path and format of a document that never reached its file.
    const QString folder = dir_->filePath("recovery");
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + "/left.recovery";
    Document left;
    left.setText(QStringLiteral("<p>КОИ</p>\n"));
    const DocumentFormat format{TextEncoding::Koi8R, false, LineBreak::Lf, false};
    // The page is named in the record but not created, so restoring cannot lean on its contents.
    const QString page = dir_->filePath("page.html");
    TESSARIN_CHECKED(writeAll(copy, RecoveryRecord::bytesOf(left.text(), page, format, {}, QDateTime::currentDateTime())));

    QStringList buttons;
    driver_->next<QMessageBox>([&](QMessageBox *box) {
        for (const auto button : {QMessageBox::Yes, QMessageBox::Discard, QMessageBox::Ignore})
            buttons << box->button(button)->text();
        // Dismissing the box with Escape must mean "later", which loses nothing.
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Ignore));
        box->button(answer)->click();
    });
    RecoveryOffer::offer(folder, form_.get(), [this] { return formWindow(); });
    QCOMPARE(buttons, QStringList({"Восстановить", "Удалить", "Позже"}));
    // Checked both ways: without a restore the box must not hold the text of the copy.
    QCOMPARE(box()->text() == left.text(), restored);
    QCOMPARE(form_->document()->isModified(), restored);
    if (restored) {
        QCOMPARE(form_->document()->format(), format);
        QCOMPARE(form_->document()->Pathik(), page);
        QCOMPARE(form_->findChild<QLabel *>("codePage")->text(), QString("KOI8-R"));
    }
    RecoveryCopy::waitForWrites();
    QCOMPARE(QFile::exists(copy), kept);
    // The form takes over the offered file as its own copy, so the restored text does not end up
    // in two copies.
    if (restored)
        QCOMPARE(form_->recoveryCopy()->filePath(), copy);
    if (answer == QMessageBox::Ignore) {
        driver_->answer(QMessageBox::Ignore);
        // The copy was left in place, so the same folder must raise the question a second time.
        RecoveryOffer::offer(folder, form_.get(), [this] { return formWindow(); });
        QCOMPARE(driver_->seen.size(), std::size_t(1));
    }
}

// The real program: the windows open when it was ended come back at a start
// without files, each as it was.
void TestRecovery::lastWindowsComeBack()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
        QSKIP("Needs Xvfb and xdotool.");
    QString lines;
    for (int line = 1; line <= 300; ++line)
        lines += QStringLiteral("<p>Строка %1</p>\r\n").arg(line);
    const QString longPage = dir_->filePath("long.html");
    const QString shortPage = dir_->filePath("short.html");
    TESSARIN_CHECKED(writeAll(longPage, lines.toUtf8()));
    TESSARIN_CHECKED(writeAll(shortPage, QByteArray("<p>Short</p>\r\n")));
    const QString home = dir_->filePath("home");
    ProgramOnDisplay run(home);
    QVERIFY(run.startServer());
    run.startProgram({longPage, shortPage});
    const QString longWindow = run.windowNamed("^long.html — Tessarin V1.0$");
    const QString shortWindow = run.windowNamed("^short.html — Tessarin V1.0$");
    QVERIFY(!longWindow.isEmpty() && !shortWindow.isEmpty());
    // The caret and the view at the end of the long page, the live page beside the short one.
    run.xdotool({"windowfocus", "--sync", longWindow});
    run.xdotool({"key", "ctrl+End"});
    run.xdotool({"windowfocus", "--sync", shortWindow});
    run.xdotool({"key", "F12"});
    // Kept at once, with the caret the keys before it moved.
    QTRY_VERIFY_WITH_TIMEOUT(keptWindows(home).size() == 2 && keptWindows(home).at(1).split, 20000);
    TESSARIN_CHECKED(endFromOutside(run));
    const QList<WindowState> ended = keptWindows(home);
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended.at(0).path, longPage);
    QCOMPARE(ended.at(0).caret, lines.size());
    QVERIFY2(ended.at(0).topLine > 250, qPrintable(QString::number(ended.at(0).topLine)));
    QVERIFY(!ended.at(0).split);
    QCOMPARE(ended.at(1).path, shortPage);
    QVERIFY(ended.at(1).split);

    // Started without files, both come back as they were.
    run.startProgram({});
    QVERIFY(!run.windowNamed("^long.html — Tessarin V1.0$").isEmpty());
    const QString again = run.windowNamed("^short.html — Tessarin V1.0$");
    QVERIFY(!again.isEmpty());
    // The first window took the first of them: no empty window besides.
    QVERIFY(run.xdotool({"search", "--name", "^Без имени — Tessarin V1.0$"}).isEmpty());
    TESSARIN_CHECKED(endFromOutside(run));
    QCOMPARE(keptWindows(home), ended);
}

// Closed one by one by the user, only the last one closed is kept.
void TestRecovery::lastClosedWindowIsKept()
{
    const QString first = path("first.html");
    const QString second = path("second.html");
    for (const QString &page : {first, second})
        TESSARIN_CHECKED(writeAll(page, QByteArray("<p>x</p>\r\n")));
    form_->close(); // only the two are open
    Form1 *firstWindow = Form1::openWindow(first);
    Form1 *secondWindow = Form1::openWindow(second);
    QTRY_COMPARE(secondWindow->document()->Pathik(), second);
    QTRY_COMPARE(firstWindow->document()->Pathik(), first);
    QCOMPARE(WindowSession::kept().size(), 2);
    secondWindow->findChild<QAction *>("mnuExit")->trigger();
    QCOMPARE(WindowSession::kept().size(), 1);
    QCOMPARE(WindowSession::kept().at(0).path, first);
    firstWindow->findChild<QAction *>("mnuExit")->trigger();
    QCOMPARE(WindowSession::kept().size(), 1);
    QCOMPARE(WindowSession::kept().at(0).path, first);
}

// A window whose text came back from its recovery copy is not opened again,
// and a file that has gone is told in the status bar.
void TestRecovery::reopenLeavesOutWhatIsOpenOrGone()
{
    const QString changed = path("changed.html");
    const QString gone = path("gone.html");
    const QString kept = path("kept.html");
    for (const QString &page : {changed, gone, kept})
        TESSARIN_CHECKED(writeAll(page, QByteArray("<p>x</p>\r\n<p>y</p>\r\n")));
    // A program that ran before: three windows, one with unsaved text, and
    // it ended without a word.
    {
        std::vector<std::unique_ptr<Form1>> before;
        for (const QString &page : {changed, gone, kept}) {
            before.push_back(std::make_unique<Form1>());
            before.back()->documentFiles()->openFile(page);
        }
        RecoveryCopy *copy = before.front()->recoveryCopy();
        copy->setPauses({std::chrono::milliseconds(10), std::chrono::seconds(60)});
        before.front()->richTextBox()->insertText(0, "typed");
        QTRY_VERIFY_WITH_TIMEOUT(!copiedText(copy).isNull(), 10000);
    }
    const QList<WindowState> states = WindowSession::kept();
    QCOMPARE(states.size(), 3);
    QVERIFY(QFile::remove(gone));

    // The next start: the copy is offered first and restored in the first window.
    driver_->answer(QMessageBox::Yes);
    RecoveryOffer::offer(StateFolders::recovery(), form_.get(), [this] { return formWindow(); });
    QVERIFY(box()->text().startsWith("typed"));
    QList<Form1 *> opened;
    WindowSession::reopen(states, [&opened] {
        opened.append(Form1::openWindow());
        return opened.back()->windowSession();
    });
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0)->document()->Pathik(), kept);
    QCOMPARE(opened.at(0)->richTextBox()->selStart(), states.at(2).caret);
    QCOMPARE(form_->statusBar()->currentMessage(),
             "Файл прежнего окна не найден: " + QDir::toNativeSeparators(gone));
    opened.at(0)->close();
}

TESSARIN_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
