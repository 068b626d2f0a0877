#include "app/documentfiles.h"
#include "app/documentloading.h"
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "core/document/startupdocument.h"
#include "editor/richtextbox.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringEncoder>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void click(Form1 &form, const char *name)
{
    form.findChild<QPushButton *>(name)->click();
}

void trigger(Form1 &form, const char *name)
{
    form.findChild<QAction *>(name)->trigger();
}

// Lowers the file size limit for a scope; a longer write fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

bool anyColoured(const RichTextBox *box)
{
    for (qint32 pos = 0; pos < box->textLength(); ++pos) {
        if (box->colorAt(pos) != 0 || box->boldAt(pos))
            return true;
    }
    return false;
}

const QString cyrillic = QStringLiteral("<p>Съешь же ещё этих мягких французских булок</p>");

} // namespace

class TestDocumentFiles : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveAsksForAPathOnce();
    void saveAsAlwaysAsks();
    void openAndSaveKeepsTheFile_data();
    void openAndSaveKeepsTheFile();
    void largeFileOpensWithProgress_data();
    void largeFileOpensWithProgress();
    void typedBreaksTakeTheFirstKind_data();
    void typedBreaksTakeTheFirstKind();
    void newAsks_data();
    void newAsks();
    void recolouring_data();
    void recolouring();
    void questionBeforeDroppingChanges_data();
    void questionBeforeDroppingChanges();
    void failedWrite_data();
    void failedWrite();
    void failedOpen_data();
    void failedOpen();
};

void TestDocumentFiles::init()
{
    open();
}

void TestDocumentFiles::cleanup()
{
    close();
}

void TestDocumentFiles::saveAsksForAPathOnce()
{
    driver_->chooseFile(path("page.html"));
    click(*form_, "Command2");
    QCOMPARE(form_->document()->Pathik(), path("page.html"));
    const QByteArray startup = readAll(path("page.html"));
    QCOMPARE(startup.size(), 173);
    QCOMPARE(startup, windows1251(StartupDocument::text()) + "\r\n");
    QVERIFY(!box()->document()->isModified());

    // Now without a dialog; the text itself is left as it was.
    form_->AddText(cyrillic);
    const QString text = box()->text();
    trigger(*form_, "mnuSave");
    QCOMPARE(readAll(path("page.html")), windows1251(text) + "\r\n");
    QCOMPARE(box()->text(), text);
}

void TestDocumentFiles::saveAsAlwaysAsks()
{
    form_->document()->setPathik(path("old.html"));
    driver_->chooseFile(path("new.html"));
    trigger(*form_, "mnuSaveAs");
    QCOMPARE(form_->document()->Pathik(), path("new.html"));
    QCOMPARE(readAll(path("new.html")).size(), 173);
    QVERIFY(!QFile::exists(path("old.html")));

    driver_->cancelFileDialog();
    trigger(*form_, "mnuSaveAs");
    QCOMPARE(form_->document()->Pathik(), path("new.html"));
}

void TestDocumentFiles::openAndSaveKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    everyByte += '\n';
    const QByteArray crlf = windows1251(cyrillic + "\r\n<br>\r\n");
    const QByteArray lf = windows1251(cyrillic + "\n<br>\n");
    const QByteArray utf8 = "\xEF\xBB\xBF" + QString(cyrillic + "中\n").toUtf8();
    const QByteArray picture = readAll(programDataPath() + "Sneg.gif");
    QTest::newRow("crlf file ending with a break") << crlf << crlf;
    QTest::newRow("lf file ending with a break") << lf << lf;
    QTest::newRow("every byte value") << everyByte << everyByte;
    QTest::newRow("utf-8 with mark") << utf8 << utf8;
    QTest::newRow("picture gains one break") << picture << picture + '\n';
    QTest::newRow("empty file gains one break") << QByteArray() << QByteArray("\r\n");
    const QByteArray mixes[] = {"a\r\nb\nc\r\n", "a\nb\r\nc\rd\n", "a\rb\r\nc\n", "\r\r\n\n\r",
                                "<p>\n\n\r\n\r\r\n</p>\r"};
    for (const QByteArray &mix : mixes)
        QTest::newRow(("mixed breaks " + mix.toPercentEncoding()).constData()) << mix << mix;
    // Characters that an editing surface may take for a line break or for
    // its own marks, each inside a line of UTF-8 text.
    const struct {
        const char *name;
        char16_t character;
    } characters[] = {
        {"line separator", 0x2028},  {"paragraph separator", 0x2029}, {"noncharacter fdd0", 0xFDD0},
        {"noncharacter fdd1", 0xFDD1}, {"private use e00d", 0xE00D},  {"nul", 0x0000},
        {"byte order mark inside", 0xFEFF}, {"object replacement", 0xFFFC},
    };
    for (const auto &[name, character] : characters) {
        const QByteArray utf8Line = (cyrillic + QChar(character) + "b" + QChar(character) + "\r\nc").toUtf8() + "\r\n";
        QTest::newRow(name) << utf8Line << utf8Line;
    }
}

void TestDocumentFiles::openAndSaveKeepsTheFile()
{
    QFETCH(QByteArray, bytes);
    TESSARIN_CHECKED(writeAll(path("in.html"), bytes));
    driver_->chooseFile(path("in.html"));
    click(*form_, "Command3");
    QCOMPARE(form_->document()->Pathik(), path("in.html"));
    QCOMPARE(box()->selStart(), 0);
    QVERIFY(!box()->document()->isModified());
    click(*form_, "Command2");
    QTEST(readAll(path("in.html")), "saved");
    // Twice: nothing builds up.
    click(*form_, "Command2");
    QTEST(readAll(path("in.html")), "saved");
}

void TestDocumentFiles::largeFileOpensWithProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("loaded") << false;
    QTest::newRow("cancelled: the document stays") << true;
}

void TestDocumentFiles::largeFileOpensWithProgress()
{
    QFETCH(bool, cancel);
    const QByteArray line = windows1251(cyrillic) + "\r\n<td>\n";
    const QByteArray bytes = line.repeated(int(DocumentLoading::inStepsFrom / line.size()) + 1);
    writeAll(path("large.html"), bytes);
    form_->AddText("<b>");
    const QString before = box()->text();
    driver_->answer(QMessageBox::No);
    driver_->chooseFile(path("large.html"));
    bool shown = false;
    driver_->next<QProgressDialog>([&](QProgressDialog *progress) {
        shown = true;
        QCOMPARE(progress->labelText(), QString("Открывается файл «large.html»…"));
        if (cancel)
            progress->findChild<QPushButton *>()->click();
        // Shown until the text is in: the window gets its events meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 60000);
    });
    click(*form_, "Command3");
    QVERIFY(shown);
    QVERIFY(!form_->document()->isTakingText());
    if (cancel) {
        QCOMPARE(box()->text(), before);
        QVERIFY(form_->document()->Pathik().isEmpty());
        QVERIFY(form_->document()->isModified());
        return;
    }
    QCOMPARE(form_->document()->Pathik(), path("large.html"));
    QVERIFY(form_->document()->hasMixedLineBreaks());
    QVERIFY(!form_->document()->isModified());
    click(*form_, "Command2");
    QCOMPARE(readAll(path("large.html")), bytes);
}

void TestDocumentFiles::typedBreaksTakeTheFirstKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("typed");
    QTest::newRow("crlf first") << QByteArray("a\r\nb\nc\rd") << QByteArray("a\r\nb\nc\rd\r\nx\r\n");
    QTest::newRow("lf first") << QByteArray("a\nb\r\nc\rd") << QByteArray("a\nb\r\nc\rd\nx\n");
    QTest::newRow("cr first") << QByteArray("a\rb\r\nc\nd") << QByteArray("a\rb\r\nc\nd\rx\r");
}

void TestDocumentFiles::typedBreaksTakeTheFirstKind()
{
    QFETCH(QByteArray, bytes);
    writeAll(path("mixed.html"), bytes);
    driver_->chooseFile(path("mixed.html"));
    click(*form_, "Command3");
    QVERIFY(form_->document()->hasMixedLineBreaks());
    // Everything removed and the removal undone: every break keeps its kind.
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Delete);
    QVERIFY(!form_->document()->hasMixedLineBreaks());
    QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->document()->hasMixedLineBreaks());
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClick(box(), Qt::Key_X);
    click(*form_, "Command2");
    QTEST(readAll(path("mixed.html")), "typed");
}

void TestDocumentFiles::newAsks_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveTo"); // empty: the save dialog is cancelled
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no: startup document") << QMessageBox::No << QString() << true;
    QTest::newRow("cancel: document stays") << QMessageBox::Cancel << QString() << false;
    QTest::newRow("yes, dialog cancelled: document stays") << QMessageBox::Yes << QString() << false;
    QTest::newRow("yes, saved: startup document") << QMessageBox::Yes << "saved.html" << true;
}

void TestDocumentFiles::newAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, replaced);
    // Yes asks for a name even when the document has one.
    form_->document()->setPathik(path("old.html"));
    form_->AddText(cyrillic);
    const QString text = box()->text();
    driver_->answer(answer);
    if (answer == QMessageBox::Yes && saveTo.isEmpty())
        driver_->cancelFileDialog();
    else if (answer == QMessageBox::Yes)
        driver_->chooseFile(path(saveTo));
    form_->findChild<QPushButton *>("Check1")->setFocus();
    QCOMPARE(form_->focusWidget(), form_->findChild<QPushButton *>("Check1"));
    click(*form_, "Command1");

    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].title, QString("Сохранить?"));
    QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    QCOMPARE(driver_->seen[0].icon, QMessageBox::Warning);
    QCOMPARE(driver_->seen[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box()->text(), replaced ? StartupDocument::text() : text);
    QCOMPARE(form_->document()->Pathik(), replaced ? QString() : path("old.html"));
    if (replaced)
        QCOMPARE(box()->selStart(), StartupDocument::caret);
    if (!saveTo.isEmpty())
        QCOMPARE(readAll(path(saveTo)), windows1251(text) + "\r\n");
    QVERIFY(!QFile::exists(path("old.html")));
    // The window's focus; offscreen, the window is not activated again.
    QCOMPARE(form_->focusWidget(), box());
}

void TestDocumentFiles::recolouring_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question
    QTest::addColumn<bool>("coloured");
    QTest::newRow("open colours") << "Command3" << QMessageBox::No << true;
    QTest::newRow("new, cancel colours") << "Command1" << QMessageBox::Cancel << true;
    QTest::newRow("new, no colours") << "Command1" << QMessageBox::No << true;
    QTest::newRow("save does not colour") << "Command2" << QMessageBox::NoButton << false;
}

void TestDocumentFiles::recolouring()
{
    QFETCH(QString, command);
    QFETCH(QMessageBox::StandardButton, answer);
    TESSARIN_CHECKED(writeAll(path("in.html"), "<p><b>x</b></p>\r\n"));
    form_->document()->setPathik(path("page.html"));
    click(*form_, "Check1");
    QVERIFY(anyColoured(box()));
    form_->AddText("<i>new</i>");
    QVERIFY(!anyColoured(box()));
    if (answer != QMessageBox::NoButton)
        driver_->answer(answer);
    if (command == "Command3")
        driver_->chooseFile(path("in.html"));
    click(*form_, qPrintable(command));
    QTEST(anyColoured(box()), "coloured");
}

void TestDocumentFiles::questionBeforeDroppingChanges_data()
{
    QTest::addColumn<QString>("change"); // "", "typed", "coloured"
    QTest::addColumn<QString>("command");
    QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question
    QTest::addColumn<bool>("dropped");
    const auto none = QMessageBox::NoButton;
    QTest::newRow("unchanged, close: no question") << "" << "close" << none << true;
    QTest::newRow("coloured only, close: no question") << "coloured" << "close" << none << true;
    QTest::newRow("changed, close, cancel: stays open") << "typed" << "close" << QMessageBox::Cancel
                                                        << false;
    QTest::newRow("changed, close, no: closes") << "typed" << "close" << QMessageBox::No << true;
    QTest::newRow("changed, close, yes: saved, closes") << "typed" << "close" << QMessageBox::Yes
                                                        << true;
    QTest::newRow("changed, exit, cancel: stays open") << "typed" << "mnuExit" << QMessageBox::Cancel
                                                       << false;
    QTest::newRow("changed, open, cancel: document stays") << "typed" << "Command3"
                                                           << QMessageBox::Cancel << false;
    QTest::newRow("changed, open, no: file opened") << "typed" << "mnuOpen" << QMessageBox::No
                                                    << true;
}

void TestDocumentFiles::questionBeforeDroppingChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, command);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, dropped);
    TESSARIN_CHECKED(writeAll(path("other.html"), "<p>other</p>\r\n"));
    form_->document()->setPathik(path("page.html"));
    if (change == "typed") {
        box()->setFocus();
        QTest::keyClicks(box(), "typed");
    } else if (change == "coloured") {
        box()->setColourRuns({{0, 20, 0x800000, true}});
    }
    const QString text = box()->text();
    if (answer != QMessageBox::NoButton)
        driver_->answer(answer);
    const bool opens = command.contains("Open");
    if (opens && dropped)
        driver_->chooseFile(path("other.html"));

    if (command == "close")
        form_->close();
    else if (command.startsWith("mnu"))
        trigger(*form_, qPrintable(command));
    else
        click(*form_, qPrintable(command));

    QCOMPARE(driver_->seen.size(), std::size_t(answer == QMessageBox::NoButton ? 0 : 1));
    if (!driver_->seen.empty()) {
        QCOMPARE(driver_->seen[0].title, QString("Сохранить?"));
        QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    }
    if (opens)
        QCOMPARE(box()->text(), dropped ? QString("<p>other</p>\r\n") : text);
    else
        QCOMPARE(form_->isVisible(), !dropped);
    QCOMPARE(QFile::exists(path("page.html")), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        QCOMPARE(readAll(path("page.html")), windows1251(text) + "\r\n");
}

void TestDocumentFiles::failedWrite_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::newRow("folder removed") << "gone/page.html" << "папки «%1» нет" << 0;
    QTest::newRow("path under a regular file") << "plain.txt/page.html"
                                               << "«%1» — это файл, а не папка" << 0;
    QTest::newRow("a folder of that name") << "folder" << "это папка, а не файл" << 0;
    QTest::newRow("write cut short") << "page.html" << "ошибка записи на диск" << 4096;
}

void TestDocumentFiles::failedWrite()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(int, sizeLimit);
    QVERIFY(QDir(path("")).mkpath("gone"));
    QVERIFY(QDir(path("")).mkpath("folder"));
    TESSARIN_CHECKED(writeAll(path("plain.txt"), "plain"));
    const QByteArray old = "<p>old</p>\r\n";
    TESSARIN_CHECKED(writeAll(path("page.html"), old));
    form_->document()->setPathik(path(target));
    QVERIFY(QDir(path("gone")).removeRecursively());
    form_->AddText(QString(20000, QLatin1Char('x')));
    const QString text = box()->text();
    driver_->answer(QMessageBox::Ok);
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(rlim_t(sizeLimit));
        click(*form_, "Command2");
    }

    QCOMPARE(driver_->seen.size(), std::size_t(1));
    const QString folder = QDir::toNativeSeparators(QFileInfo(path(target)).absolutePath());
    const QString expected = QString("Не удалось сохранить файл «%1»: %2.")
                                 .arg(QDir::toNativeSeparators(path(target)),
                                      reason.contains("%1") ? reason.arg(folder) : reason);
    QCOMPARE(driver_->seen[0].text, expected);
    QCOMPARE(driver_->seen[0].icon, QMessageBox::Critical);
    QCOMPARE(form_->document()->Pathik(), path(target));
    QCOMPARE(box()->text(), text);
    QVERIFY(box()->document()->isModified());
    QCOMPARE(readAll(path("page.html")), old);
    QCOMPARE(QDir(path("")).entryList(QDir::Files),
             QStringList({"page.html", "plain.txt"}));
}

void TestDocumentFiles::failedOpen_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.html" << "файл не найден";
    QTest::newRow("a folder") << "folder" << "это папка, а не файл";
}

void TestDocumentFiles::failedOpen()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(path("")).mkpath("folder"));
    form_->document()->setPathik(path("page.html"));
    driver_->answer(QMessageBox::Ok);
    QVERIFY(!form_->documentFiles()->openFile(path(target)));
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].text, QString("Не удалось открыть файл «%1»: %2.")
                                        .arg(QDir::toNativeSeparators(path(target)), reason));
    QCOMPARE(box()->text(), StartupDocument::text());
    QCOMPARE(form_->document()->Pathik(), path("page.html"));
}

TESSARIN_TEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
