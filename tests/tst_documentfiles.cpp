/*
 * Drives a whole main window through its buttons, menu actions and dialogs, then compares the
 * files left on disk byte for byte with what opening, saving, backing up and outside changes
 * should leave there. The replies to dialogs are queued on driver_ before the step that raises
 * them, and driver_->seen keeps the questions that came up, so a test can check their number and
 * wording. init() gives each test row a new window and cleanup() takes it away again. The classes
 * at the top create hard conditions such as a full disk or a locked folder, and undo them in their
 * destructors where later steps would suffer.
 */
#include "app/documentfiles.h"
#include "app/documentloading.h"
#include "app/form1.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "core/document/startupdocument.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "palette/palette.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QProgressDialog>
#include <QPushButton>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The object name must exist in the window, as the pointer found is used at once. In these tests
// Command1 starts a new document, Command2 saves and Command3 opens a file.
void click(Form1 &form, const char *name)
{
    form.findChild<QPushButton *>(name)->click();
}

// The same for menu actions, which are found by object name too; a button and an action may lead
// to the same command, as Command3 and mnuOpen do.
void trigger(Form1 &form, const char *name)
{
    form.findChild<QAction *>(name)->trigger();
}

// Lowers the file size limit for a scope; a longer write fails as on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user's
    // process may raise the soft one again in the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets
        // that write fail with an error the program can report, so this has to come before the
        // limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // Undone in the reverse order: the limit is lifted while the signal is still ignored, so
        // no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Follows symbolic links, so for a link the owner, mode and inode are those of the file it points
// to.
struct stat statusOf(const QString &path)
{
    // Starts from zeros, so a file that cannot be examined shows a link count of 0 and not
    // leftover stack contents.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Makes a folder take no new files, even from root, for a scope.
class ImmutableFolder
{
public:
    // Opening the folder for reading is enough for the flag calls. The descriptor is kept for the
    // whole scope because the destructor clears the flag through it.
    explicit ImmutableFolder(const QString &path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        int flags = 0;
        // The chain stops at the first step that fails, so set_ is true only when the flag has
        // really been applied. The flags are read first because the set call replaces them all;
        // the |= in the middle adds one bit and is never zero, so it never stops the chain.
        set_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL)
            && ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder()
    {
        int flags = 0;
        // A folder left immutable could not be emptied or removed after the test. The flags are
        // read afresh, so that only this one bit changes.
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    // False without the needed privilege or on a file system that has no such flag; the test then
    // skips itself.
    bool isSet() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

// A socket file at the path, for a scope.
class SocketFile
{
public:
    // It is bind() that creates the file at the path. The destructor closes the descriptor only,
    // and the file stays in the folder.
    explicit SocketFile(const QString &path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // At most one byte less than the field holds is copied, so the zero from the
        // initialisation still ends the path. With the 108 bytes Linux gives it, a path of 120
        // bytes would be cut to 107.
        std::copy(name.begin(), name.begin() + std::min<qsizetype>(name.size(), sizeof address.sun_path - 1),
                  address.sun_path);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~SocketFile() { ::close(fd_); }

private:
    int fd_;
};

// The value of a user attribute of the file; empty when it has none.
QByteArray attribute(const QString &path, const char *name)
{
    // A value longer than 256 bytes makes the call fail, and so reads as empty just like an
    // attribute that is not there.
    QByteArray value(256, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), std::size_t(value.size()));
    return size < 0 ? QByteArray() : value.first(size);
}

// Runs one of the access list tools; what it printed, or none when it failed.
std::optional<QString> accessListTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that cannot be started, takes more than ten seconds or exits with an error gives no
    // value. The tests use this to find out whether the file system takes access lists at all.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text counts as coloured as soon as one character is bold or has a colour other than 0. An empty
// box is not coloured.
bool anyColoured(const RichTextBox *box)
{
    for (qint32 pos = 0; pos < box->textLength(); ++pos) {
        if (box->colorAt(pos) != 0 || box->boldAt(pos))
            return true;
    }
    return false;
}

// Letters outside ASCII, so that a wrong code page shows in the saved bytes. The ё matters as
// well: in windows-1251 it lies apart from the unbroken run of the other letters.
const QString cyrillic = QStringLiteral("<p>Съешь же ещё этих мягких французских булок</p>");

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each with the slot of
// the same name ending in _data, which supplies its rows. The window, the dialog driver, the text
// box and the test folder come from WindowFixture.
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
    void openedInTheCodePageOfItsBytes_data();
    void openedInTheCodePageOfItsBytes();
    void nonTextFileOpensReadOnly();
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
    void keepsOwnerModeAndLinks_data();
    void keepsOwnerModeAndLinks();
    void keepsAttributesAndAccessList();
    void backupHoldsThePreviousVersion();
    void backupOfAFileInAFolderThatTakesNone();
    void changedOnDiskBeforeTheSave_data();
    void changedOnDiskBeforeTheSave();
    void changedOnDiskWithoutUnsavedChanges_data();
    void changedOnDiskWithoutUnsavedChanges();
    void goneFromDisk_data();
    void goneFromDisk();

private:
    // These two helpers stay outside the slots section, or Qt Test would take them for tests.
    void openThroughDialog(const QString &name);
    void typeAtTheStart(const QString &text);
};

// A failed comparison in here leaves only this helper, not the test. Callers therefore wrap the
// call in TESSARIN_CHECKED.
void TestDocumentFiles::openThroughDialog(const QString &name)
{
    // Queued before the click, because the document is expected to have its new path by the time
    // the click returns.
    driver_->chooseFile(path(name));
    click(*form_, "Command3");
    QCOMPARE(form_->document()->Pathik(), path(name));
    QVERIFY(activate(form_.get())); // the dialog gone, as the window manager does
}

// Types with real key events, the way a user would, so a read-only box refuses the text. With
// "old" in the box, typing "mine " gives "mine old".
void TestDocumentFiles::typeAtTheStart(const QString &text)
{
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    // The mouse click gives the box the focus, but lands in the first visible line. Ctrl+Home
    // reaches the first line of the text even when the view is scrolled.
    pressKey(box(), Qt::CTRL | Qt::Key_Home);
    typeText(box(), text);
}

// Runs before each row of each test. The settings object is shared by the whole process and
// outlives the window, so a value changed by one test would reach the next.
void TestDocumentFiles::init()
{
    // A test may have switched them off.
    Settings::instance().backups.setValue(true);
    open();
}

// Qt Test calls this after a failed or skipped test too, so a window never leaks into the next
// row.
void TestDocumentFiles::cleanup()
{
    close();
}

// The document begins without a path, so the first save must ask for one. For the second save no
// reply is queued, as no dialog may appear.
void TestDocumentFiles::saveAsksForAPathOnce()
{
    driver_->chooseFile(path("page.html"));
    click(*form_, "Command2");
    QCOMPARE(form_->document()->Pathik(), path("page.html"));
    const QByteArray startup = readAll(path("page.html"));
    // The startup text takes 171 bytes in windows-1251, one for each character, and the line break
    // added at the end of the file takes two: 171 + 2 = 173.
    QCOMPARE(startup.size(), 173);
    QCOMPARE(startup, windows1251(StartupDocument::text()) + "\r\n");
    QVERIFY(!box()->document()->isModified());

    // Now without a dialog; the text itself is left as it was.
    form_->AddText(cyrillic);
    // Read back from the box, so the test does not depend on where AddText puts the new text.
    const QString text = box()->text();
    trigger(*form_, "mnuSave");
    QCOMPARE(readAll(path("page.html")), windows1251(text) + "\r\n");
    QCOMPARE(box()->text(), text);
}

void TestDocumentFiles::saveAsAlwaysAsks()
{
    // This only names the document and writes nothing. That old.html still does not exist at the
    // end shows that saving under a new name left the old name alone.
    form_->document()->setPathik(path("old.html"));
    driver_->chooseFile(path("new.html"));
    trigger(*form_, "mnuSaveAs");
    QCOMPARE(form_->document()->Pathik(), path("new.html"));
    QCOMPARE(readAll(path("new.html")).size(), 173);
    QVERIFY(!QFile::exists(path("old.html")));

    // A cancelled dialog must keep the path of the last successful save and not clear it.
    driver_->cancelFileDialog();
    trigger(*form_, "mnuSaveAs");
    QCOMPARE(form_->document()->Pathik(), path("new.html"));
}

// Both columns hold the same bytes in each row, as opening and saving may lose or add nothing. The
// text rows already end with a line break, so the save has none to append.
void TestDocumentFiles::openAndSaveKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QByteArray everyByte;
    // Includes NUL and a lone LF and CR. With the break after the loop the file has 257 bytes, and
    // no value may be dropped or replaced on the way through the text box.
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    everyByte += '\n';
    const QByteArray crlf = windows1251(cyrillic + "\r\n<br>\r\n");
    const QByteArray lf = windows1251(cyrillic + "\n<br>\n");
    // The Chinese character has no place in windows-1251, so a save that went through that code
    // page would lose it. The first three bytes are the UTF-8 mark, which has to be written back.
    const QByteArray utf8 = "\xEF\xBB\xBF" + QString(cyrillic + "中\n").toUtf8();
    const QByteArray picture = readAll(programDataPath() + "Sneg.gif");
    QTest::newRow("crlf file ending with a break") << crlf << crlf;
    QTest::newRow("lf file ending with a break") << lf << lf;
    QTest::newRow("every byte value") << everyByte << everyByte;
    QTest::newRow("utf-8 with mark") << utf8 << utf8;
    QTest::newRow("picture stays as it was") << picture << picture;
    QTest::newRow("empty file stays empty") << QByteArray() << QByteArray();
    // Each break must keep its own kind and place. "\r\r\n\n\r" is four breaks, CR, CRLF, LF and
    // CR; pairing the first CR with anything, or using one kind for the whole file, would change
    // the bytes.
    const QByteArray mixes[] = {"a\r\nb\nc\r\n", "a\nb\r\nc\rd\n", "a\rb\r\nc\n", "\r\r\n\n\r",
                                "<p>\n\n\r\n\r\r\n</p>\r"};
    // The breaks are percent-encoded for the row name, CR as %0D and LF as %0A. Raw ones would
    // split the name over several lines of the test report.
    for (const QByteArray &mix : mixes)
        QTest::newRow(("mixed breaks " + mix.toPercentEncoding()).constData()) << mix << mix;
    // Characters that an editing surface may take for a line break or for
    // its own marks, each inside a line of UTF-8 text.
    const struct {
        const char *name;
        // One UTF-16 unit is enough, as each of these characters lies below U+10000.
        char16_t character;
    } characters[] = {
        {"line separator", 0x2028},  {"paragraph separator", 0x2029}, {"noncharacter fdd0", 0xFDD0},
        {"noncharacter fdd1", 0xFDD1}, {"private use e00d", 0xE00D},  {"nul", 0x0000},
        {"byte order mark inside", 0xFEFF}, {"object replacement", 0xFFFC},
    };
    for (const auto &[name, character] : characters) {
        // The character stands once between other text and once directly before the CRLF, where it
        // could be taken for part of the break. There is no mark at the start of the file, so
        // UTF-8 has to be recognised from the bytes themselves.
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
    // After opening, the caret is at the start and the document counts as unchanged, even though
    // loading has just filled the box.
    QCOMPARE(box()->selStart(), 0);
    QVERIFY(!box()->document()->isModified());
    click(*form_, "Command2");
    // QTEST fetches the named column itself and compares with it, so "saved" needs no QFETCH
    // above.
    QTEST(readAll(path("in.html")), "saved");
    // Twice: nothing builds up.
    click(*form_, "Command2");
    QTEST(readAll(path("in.html")), "saved");
}

// Covers the ways a code page is found: by a byte order mark, by the page's own declaration, by
// the letters of the text, and the fallback when none of these decides.
void TestDocumentFiles::openedInTheCodePageOfItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePage"); // as the status bar shows it
    QTest::addColumn<QString>("why");      // part of the field's tooltip
    QTest::addColumn<QByteArray>("typed"); // the file once "Ж" is typed at its start
    const QString text = QStringLiteral("<p>Привет</p>\r\n");
    // The 32-bit marks contain zero bytes, so their length is given; a plain literal would end at
    // the first zero. The UTF-32LE mark begins with FF FE, the whole UTF-16LE mark, so a reader
    // that tries the shorter one first gets the wrong answer.
    const struct {
        const char *name;
        QByteArray mark;
    } wide[] = {
        {"UTF-16LE", "\xFF\xFE"},
        {"UTF-16BE", "\xFE\xFF"},
        {"UTF-32LE", QByteArray("\xFF\xFE\0\0", 4)},
        {"UTF-32BE", QByteArray("\0\0\xFE\xFF", 4)},
    };
    for (const auto &[name, mark] : wide) {
        // In the last column the letter follows the mark: text typed at the very start of the
        // document must not push the mark out of first place in the file.
        QTest::addRow("%s with mark", name) << mark + encoded(name, text) << QString(name)
                                            << "по метке порядка байтов" << mark + encoded(name, "Ж" + text);
    }
    // The same short text appears in the last row without a declaration and is not recognised
    // there. Here it must therefore be the declaration that decides.
    const QString declared = QStringLiteral("<html><head><meta charset=\"koi8-r\"></head><body>%1</body></html>\r\n");
    QTest::newRow("koi8-r page declaring it")
        << encoded("KOI8-R", declared.arg(text)) << "KOI8-R" << "объявлена в странице"
        << encoded("KOI8-R", "Ж" + declared.arg(text));
    // Long enough for the letters to give the code page away. The same sentences are written in
    // four code pages, so only the bytes differ between the rows.
    const QString prose = QStringLiteral("<p>Наш сайт посвящён истории родного города. Здесь вы найдёте старые "
                                         "фотографии улиц и рассказы жителей.</p>\r\n");
    // The name the encoder takes and the name the status bar shows may differ: IBM866 appears as
    // CP866.
    const struct {
        const char *codec;
        const char *shown;
    } told[] = {{"KOI8-R", "KOI8-R"}, {"IBM866", "CP866"}, {"ISO-8859-5", "ISO-8859-5"}, {"windows-1251", "Windows-1251"}};
    for (const auto &[codec, shown] : told) {
        QTest::addRow("%s page told by its letters", codec)
            << encoded(codec, prose) << QString(shown) << "определена по буквам текста" << encoded(codec, "Ж" + prose);
    }
    // The bytes are KOI8-R but are read as windows-1251. They still come back unchanged, and the
    // typed letter is written in windows-1251, so the expected file holds both.
    QTest::newRow("too few letters to tell: windows-1251")
        << encoded("KOI8-R", text) << "Windows-1251" << "не определена" << windows1251("Ж") + encoded("KOI8-R", text);
}

void TestDocumentFiles::openedInTheCodePageOfItsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    TESSARIN_CHECKED(writeAll(path("page.html"), bytes));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    // A NUL here would mean that a wide encoding was read byte by byte: "<" in UTF-16LE is 3C 00
    // and would turn into two characters.
    QVERIFY2(!box()->text().contains(QChar(0)), qPrintable(box()->text()));
    auto *codePage = form_->findChild<QLabel *>("codePage");
    QTEST(codePage->text(), "codePage");
    QVERIFY2(codePage->toolTip().contains(why), qPrintable(codePage->toolTip()));
    // Written back as it was, and what is typed in its code page.
    click(*form_, "Command2");
    QCOMPARE(readAll(path("page.html")), bytes);
    // Typed only after the untouched save has been compared, so a fault in writing back and one in
    // encoding new text show up at different lines.
    typeAtTheStart("Ж");
    click(*form_, "Command2");
    QTEST(readAll(path("page.html")), "typed");
    // The code page chosen later is told as that.
    QVERIFY(codePage->toolTip().contains(why));
    // Once the user has picked the code page, the tooltip must no longer give a reason found in
    // the bytes, so it is compared whole.
    form_->findChild<QAction *>("mnuSaveInUTF8")->trigger();
    QCOMPARE(codePage->toolTip(), QString("Кодировка файла"));
}

// A picture, a program: shown, but not to be edited by a slip of the hand.
void TestDocumentFiles::nonTextFileOpensReadOnly()
{
    // The tests work on a copy in their own folder, so the picture in the program's data is never
    // written to.
    const QByteArray picture = readAll(programDataPath() + "Sneg.gif");
    TESSARIN_CHECKED(writeAll(path("picture.gif"), picture));
    TESSARIN_CHECKED(writeAll(path("page.html"), "<p>text</p>\r\n"));
    TESSARIN_CHECKED(openThroughDialog("picture.gif"));
    auto *bar = form_->findChild<QWidget *>("nonTextBar");
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->findChild<QLabel *>("nonTextMessage")->text(), QString("Это не текстовый файл"));
    auto *editAnyway = bar->findChild<QPushButton *>("editAnyway");
    // The bar is found again by its parts' object names, and these texts are what the user sees,
    // so a change of wording in the window has to be made here too.
    QCOMPARE(editAnyway->text(), QString("Всё равно править"));
    // Above the text, not over it.
    QVERIFY(bar->geometry().bottom() < box()->geometry().top());
    const QString shown = box()->text();
    // Three ways to change the text are tried, the keyboard and two buttons of the window.
    // Blocking key presses alone would not pass.
    typeAtTheStart("typed");
    form_->findChild<QPushButton *>("Option1(0)")->click();
    form_->findChild<QPushButton *>("Command6(5)")->click();
    QCOMPARE(box()->text(), shown);
    QVERIFY(!form_->document()->isModified());
    // Saving the read-only document must leave the file as it was, with no line break appended.
    click(*form_, "Command2");
    QCOMPARE(readAll(path("picture.gif")), picture);

    // Edited on purpose, the bar reached from the text by Shift+F6: written
    // as it is, with no line break added.
    QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    pressKey(box(), Qt::SHIFT | Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), editAnyway);
    // The space bar presses the focused button. The bar then goes away and the focus has to return
    // to the text, so that typing can go on without the mouse.
    pressKey(editAnyway, Qt::Key_Space);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), box());
    typeAtTheStart("typed");
    click(*form_, "Command2");
    // The typed letters are the only difference. The picture's bytes follow them unchanged,
    // although they passed through the text box.
    QCOMPARE(readAll(path("picture.gif")), "typed" + picture);

    // A text file is text again; the next picture asks again.
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    QVERIFY(!bar->isVisible());
    typeAtTheStart("x");
    QCOMPARE(box()->text(), QString("x<p>text</p>\r\n"));
    // The change has to be saved before the next file is opened. Otherwise the question about
    // unsaved changes would come up with no reply queued.
    click(*form_, "Command2");
    // The file now begins with "typed" instead of the picture's own first bytes, and must still be
    // treated as not being text. The permission given earlier does not carry over.
    TESSARIN_CHECKED(openThroughDialog("picture.gif"));
    QVERIFY(bar->isVisible());
}

void TestDocumentFiles::largeFileOpensWithProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("loaded") << false;
    QTest::newRow("cancelled: the document stays") << true;
}

// Both rows open the same file. They part at the progress dialog, which is either left to finish
// or cancelled, and after a cancel the former document must be fully back.
void TestDocumentFiles::largeFileOpensWithProgress()
{
    QFETCH(bool, cancel);
    const QByteArray line = windows1251(cyrillic) + "\r\n<td>\r\n";
    // The division rounds down and one more line is added, so the file is just past the size from
    // which loading goes in steps. A line is 57 bytes; for a threshold of 1000 that would be 17 +
    // 1 lines, or 1026 bytes.
    const QByteArray bytes = line.repeated(int(DocumentLoading::inStepsFrom / line.size()) + 1);
    writeAll(path("large.html"), bytes);
    // Makes the document a changed one without a path. Opening a file therefore asks first, and
    // the cancelled row has something that can be lost.
    form_->AddText("<b>");
    const QString before = box()->text();
    // Replies are queued in the order the dialogs come: the question about the changes, the file
    // dialog, then the progress dialog.
    driver_->answer(QMessageBox::No);
    driver_->chooseFile(path("large.html"));
    bool shown = false;
    // Runs while the click below has not yet returned. A failed comparison inside ends only this
    // function, and the flag tells afterwards whether it ran at all.
    driver_->next<QProgressDialog>([&](QProgressDialog *progress) {
        shown = true;
        QCOMPARE(progress->labelText(), QString("Открывается файл «large.html»…"));
        // The file on its way is named, not as changed.
        QCOMPARE(form_->windowTitle(), QString("large.html — Tessarin V1.0"));
        if (cancel)
            progress->findChild<QPushButton *>()->click();
        // Shown until the text is in: the window gets its events meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 60000);
    });
    click(*form_, "Command3");
    // Without this check, a load that never showed its progress would pass with none of the
    // comparisons above made.
    QVERIFY(shown);
    QVERIFY(!form_->document()->isTakingText());
    // Cancelling restores the text, the absent path, the changed state and the title, whose star
    // marks unsaved changes.
    if (cancel) {
        QCOMPARE(box()->text(), before);
        QVERIFY(form_->document()->Pathik().isEmpty());
        QVERIFY(form_->document()->isModified());
        QCOMPARE(form_->windowTitle(), QString("*Без имени — Tessarin V1.0"));
        return;
    }
    QCOMPARE(form_->windowTitle(), QString("large.html — Tessarin V1.0"));
    QCOMPARE(form_->document()->Pathik(), path("large.html"));
    QVERIFY(!form_->document()->isModified());
    // The loaded row ends with a save, which shows that the pieces were joined without losing or
    // doubling a byte where they meet.
    click(*form_, "Command2");
    QCOMPARE(readAll(path("large.html")), bytes);
}

// Each row holds one break of each kind in a different order, and the new ones follow the first.
// In "a\r\nb\nc\rd" the break nearest to the end is CR, yet Return after d gives CRLF, and so does
// the break the save appends after x.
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
    // Ctrl+End puts the caret behind the last letter, since undoing the removal need not leave it
    // there.
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClick(box(), Qt::Key_X);
    click(*form_, "Command2");
    QTEST(readAll(path("mixed.html")), "typed");
}

// The new document replaces the old one only after No, or after Yes with a completed save. A
// cancelled save dialog counts as a cancel of the whole command, so no text is lost.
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
    // Kept for both outcomes: the text that must still be in the box, or the text that must be in
    // the file saved before the box was refilled.
    const QString text = box()->text();
    driver_->answer(answer);
    // The file dialog follows only a Yes. For the other answers no reply is queued, as no such
    // dialog may open.
    if (answer == QMessageBox::Yes && saveTo.isEmpty())
        driver_->cancelFileDialog();
    else if (answer == QMessageBox::Yes)
        driver_->chooseFile(path(saveTo));
    // The focus left in the font size list, opened and closed by the user.
    QComboBox *sizes = form_->palette()->combo2();
    QVERIFY(sizes->isVisible());
    QTest::mouseClick(sizes, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    pressKey(form_.get(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Makes sure the focus really is in the list. Otherwise the last check, that the command moves
    // it to the text, would prove nothing.
    QCOMPARE(form_->focusWidget(), sizes);
    click(*form_, "Command1");

    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].title, QString("Сохранить?"));
    QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    QCOMPARE(driver_->seen[0].icon, QMessageBox::Warning);
    QCOMPARE(driver_->seen[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box()->text(), replaced ? StartupDocument::text() : text);
    // A new document has no path, so its first save asks for one and cannot overwrite the previous
    // file.
    QCOMPARE(form_->document()->Pathik(), replaced ? QString() : path("old.html"));
    if (replaced)
        QCOMPARE(box()->selStart(), StartupDocument::caret);
    // The file holds the former text and not the startup text, which shows that the save came
    // before the replacement.
    if (!saveTo.isEmpty())
        QCOMPARE(readAll(path(saveTo)), windows1251(text) + "\r\n");
    QVERIFY(!QFile::exists(path("old.html")));
    // The window's focus; offscreen, the window is not activated again.
    QCOMPARE(form_->focusWidget(), box());
}

// Starting a new document colours the text whatever the answer, even when Cancel leaves the old
// document in place. Saving must leave the colours alone.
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
    // With a path set, the row that saves runs without a file dialog.
    form_->document()->setPathik(path("page.html"));
    // The check box colours the text at once, and adding text takes the colours away again. Both
    // are verified, so colour found at the end can only come from the command under test.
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

// The rows cross three kinds of document with the commands that would discard it. Only changed
// text may raise the question; colour alone is not worth saving.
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
        typeText(form_.get(), "typed");
    } else if (change == "coloured") {
        // Changes how the text looks without changing a character, so closing must not ask.
        box()->setColourRuns({{0, 20, 0x800000, true}});
    }
    // Taken before the command runs, as the box may hold another document afterwards.
    const QString text = box()->text();
    if (answer != QMessageBox::NoButton)
        driver_->answer(answer);
    const bool opens = command.contains("Open");
    if (opens && dropped)
        driver_->chooseFile(path("other.html"));

    // The form of the name picks the way in: "close" closes the window itself, names beginning
    // with mnu are menu actions, and the rest are buttons.
    if (command == "close")
        form_->close();
    else if (command.startsWith("mnu"))
        trigger(*form_, qPrintable(command));
    else
        click(*form_, qPrintable(command));

    // Exactly one question, or none. A command that asked twice, say once itself and once while
    // the window closes, would fail here.
    QCOMPARE(driver_->seen.size(), std::size_t(answer == QMessageBox::NoButton ? 0 : 1));
    if (!driver_->seen.empty()) {
        QCOMPARE(driver_->seen[0].title, QString("Сохранить?"));
        QCOMPARE(driver_->seen[0].text, QString("Сохранить изменения?"));
    }
    if (opens)
        QCOMPARE(box()->text(), dropped ? QString("<p>other</p>\r\n") : text);
    else
        QCOMPARE(form_->isVisible(), !dropped);
    // The document had a path but no file, so the file's existence alone tells whether a save took
    // place. Only Yes may save.
    QCOMPARE(QFile::exists(path("page.html")), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        QCOMPARE(readAll(path("page.html")), windows1251(text) + "\r\n");
}

// In the reasons, %1 stands for the folder of the target. The last column is the whole list of
// files expected afterwards, so a temporary file left behind by a failed save fails the row.
void TestDocumentFiles::failedWrite_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<QStringList>("files"); // in the folder afterwards
    // The two folders the test creates are not listed, because only files and special files are
    // read back.
    const QStringList unchanged{"link.html", "page.html", "pipe.html", "plain.txt", "shared.html"};
    QTest::newRow("folder removed") << "gone/page.html" << "папки «%1» нет" << 0 << unchanged;
    QTest::newRow("path under a regular file") << "plain.txt/page.html"
                                               << "«%1» — это файл, а не папка" << 0 << unchanged;
    QTest::newRow("a folder of that name") << "folder" << "это папка, а не файл" << 0 << unchanged;
    QTest::newRow("a device") << "/dev/null" << "это устройство, а не файл" << 0 << unchanged;
    QTest::newRow("a fifo") << "pipe.html" << "это канал (FIFO), а не файл" << 0 << unchanged;
    // The backup is made before the write.
    QTest::newRow("disk full, file replaced") << "page.html" << "на диске не хватает места" << 4096
                                              << (unchanged + QStringList{"page.html~"});
    QTest::newRow("disk full, hard-linked file written in place")
        << "link.html" << "на диске не хватает места" << 4096 << (unchanged + QStringList{"link.html~"});
}

void TestDocumentFiles::failedWrite()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(int, sizeLimit);
    QFETCH(QStringList, files);
    QVERIFY(QDir(path("")).mkpath("gone"));
    QVERIFY(QDir(path("")).mkpath("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.html")).constData(), 0644), 0);
    TESSARIN_CHECKED(writeAll(path("plain.txt"), "plain"));
    const QByteArray old = "<p>old</p>\r\n";
    TESSARIN_CHECKED(writeAll(path("page.html"), old));
    // A file with two names, written in place.
    TESSARIN_CHECKED(writeAll(path("shared.html"), old));
    // Gives the file a second name. Replacing it with a new file would separate the two names,
    // which is why it has to be written in place.
    QCOMPARE(::link(QFile::encodeName(path("shared.html")).constData(), QFile::encodeName(path("link.html")).constData()),
             0);
    const QString targetPath = QDir::isAbsolutePath(target) ? target : path(target);
    // An ordinary file is opened the usual way. The other targets cannot be opened, so the
    // document is only given their path.
    if (QFileInfo(targetPath).isFile())
        TESSARIN_CHECKED(openThroughDialog(target));
    else
        form_->document()->setPathik(targetPath);
    // Removed only now, so that the folder disappears after the document has been given a path
    // inside it.
    QVERIFY(QDir(path("gone")).removeRecursively());
    form_->AddText(QString(20000, QLatin1Char('x')));
    const QString text = box()->text();
    driver_->answer(QMessageBox::Ok);
    {
        // The limit holds for the whole process, so it covers just the click and ends with this
        // block, before the files are compared and results are written. Rows with 0 never create
        // it.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(rlim_t(sizeLimit));
        click(*form_, "Command2");
    }

    QCOMPARE(driver_->seen.size(), std::size_t(1));
    // The folder is simply the path without its last part. For "plain.txt/page.html" that is
    // plain.txt, which the message then calls a file and not a folder.
    const QString folder = QDir::toNativeSeparators(QFileInfo(targetPath).absolutePath());
    const QString expected = QString("Не удалось сохранить файл «%1»: %2.")
                                 .arg(QDir::toNativeSeparators(targetPath),
                                      reason.contains("%1") ? reason.arg(folder) : reason);
    QCOMPARE(driver_->seen[0].text, expected);
    QCOMPARE(driver_->seen[0].icon, QMessageBox::Critical);
    // After a failed save the document keeps its path, its text and its changed state, so the user
    // can try again or save elsewhere.
    QCOMPARE(form_->document()->Pathik(), targetPath);
    QCOMPARE(box()->text(), text);
    QVERIFY(box()->document()->isModified());
    // The old files are whole, both names of the shared one too.
    QCOMPARE(readAll(path("page.html")), old);
    QCOMPARE(readAll(path("shared.html")), old);
    QCOMPARE(readAll(path("link.html")), old);
    // Still two names for one file: the failed write neither replaced one of them nor left a copy.
    QCOMPARE(statusOf(path("shared.html")).st_nlink, nlink_t(2));
    // The rows add the backup's name at the end, while the folder listing is sorted by name.
    // QDir::System in that listing is what makes the FIFO appear.
    files.sort();
    QCOMPARE(QDir(path("")).entryList(QDir::Files | QDir::System), files);
}

void TestDocumentFiles::failedOpen_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // A FIFO or a device never blocks and is never read into memory.
    QTest::newRow("missing file") << "missing.html" << "файл не найден";
    QTest::newRow("a folder") << "folder" << "это папка, а не файл";
    QTest::newRow("a fifo") << "pipe.html" << "это канал (FIFO), а не файл";
    QTest::newRow("an endless device") << "/dev/zero" << "это устройство, а не файл";
    QTest::newRow("a socket") << "socket.html" << "это сокет, а не файл";
    // Its size would take more memory than there is: refused before a byte is read.
    QTest::newRow("a sparse file of 64 GiB") << "sparse.html" << "файл слишком велик (64,00 ГиБ), а открыть можно файл не больше ";
}

// All the special files are created for each row, so the rows differ only in the path they open.
void TestDocumentFiles::failedOpen()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(path("")).mkpath("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.html")).constData(), 0644), 0);
    const SocketFile socket(path("socket.html"));
    QFile sparse(path("sparse.html"));
    // Resizing sets the length without writing data, so the file takes hardly any room on disk. 64
    // << 30 is 68719476736, which needs a 64-bit type.
    if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(qint64(64) << 30))
        QSKIP("This file system takes no sparse file of 64 GiB.");
    sparse.close();
    const QString targetPath = QDir::isAbsolutePath(target) ? target : path(target);
    form_->document()->setPathik(path("page.html"));
    driver_->answer(QMessageBox::Ok);
    // As the command line opens it: the file dialog offers none of these.
    QVERIFY(!form_->documentFiles()->openFile(targetPath));
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    // The largest size that opens depends on the machine's memory.
    const QString message = driver_->seen[0].text;
    const QString expected = QString("Не удалось открыть файл «%1»: %2").arg(QDir::toNativeSeparators(targetPath), reason);
    // The whole message has to match, apart from one case: a reason that ends with a space is
    // followed by a size that varies, so there only the beginning and the final full stop are
    // checked.
    QVERIFY2(message.startsWith(expected) && message.endsWith('.') && (reason.endsWith(' ') || message == expected + '.'),
             qPrintable(message));
    // A failed open leaves the previous document in place, both its text and its path.
    QCOMPARE(box()->text(), StartupDocument::text());
    QCOMPARE(form_->document()->Pathik(), path("page.html"));
}

void TestDocumentFiles::keepsOwnerModeAndLinks_data()
{
    QTest::addColumn<QString>("setUp"); // what makes the file special
    QTest::addColumn<bool>("needsRoot");
    QTest::newRow("mode 0640") << "mode" << false;
    QTest::newRow("owner and group nobody, mode 0640") << "owner" << true;
    QTest::newRow("a second name (hard link)") << "hard link" << false;
    QTest::newRow("opened through a symbolic link") << "symbolic link" << false;
}

// Sets up one special kind of file, saves a small change to it through the window, and compares
// what the file system says about it before and after.
void TestDocumentFiles::keepsOwnerModeAndLinks()
{
    QFETCH(QString, setUp);
    QFETCH(bool, needsRoot);
    if (needsRoot && geteuid() != 0)
        QSKIP("Giving a file to another owner needs root.");
    const QByteArray old = "<p>old</p>\r\n";
    TESSARIN_CHECKED(writeAll(path("real.html"), old));
    const QByteArray real = QFile::encodeName(path("real.html"));
    // Set explicitly, as the mode of a new file depends on the user's mask. A save that created
    // the file with default rights would show up as a difference from 0640.
    QCOMPARE(::chmod(real.constData(), 0640), 0);
    if (setUp == "owner")
        QCOMPARE(::chown(real.constData(), 65534, 65534), 0);
    // A link row ends with two names, real.html and page.html. The other rows rename the file, so
    // the document is called page.html in all of them.
    if (setUp == "hard link")
        QCOMPARE(::link(real.constData(), QFile::encodeName(path("page.html")).constData()), 0);
    else if (setUp == "symbolic link")
        QVERIFY(QFile::link(path("real.html"), path("page.html")));
    else
        QVERIFY(QFile::rename(path("real.html"), path("page.html")));
    // Where the contents really are. Behind a symbolic link that is real.html, and the backup is
    // expected beside it as real.html~ and not beside the link.
    const QString file = setUp == "symbolic link" ? path("real.html") : path("page.html");
    const struct stat before = statusOf(file);

    TESSARIN_CHECKED(openThroughDialog("page.html"));
    typeAtTheStart("new");
    click(*form_, "Command2");

    const QByteArray saved = "new" + old;
    QCOMPARE(readAll(path("page.html")), saved);
    const struct stat after = statusOf(file);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    // The same inode number shows that the file was written in place. The other name therefore
    // shows the new text as well.
    if (setUp == "hard link") {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readAll(path("real.html")), saved);
    }
    if (setUp == "symbolic link") {
        // The link must still be a link. A save that put a new file at its path would leave
        // real.html with the old text.
        QVERIFY(QFileInfo(path("page.html")).isSymLink());
        QCOMPARE(readAll(path("real.html~")), old);
    } else {
        QCOMPARE(readAll(path("page.html~")), old);
    }
    // The backup is no more readable than the file was.
    const struct stat backup = statusOf(file + "~");
    // The mask leaves only the permission bits for owner, group and others.
    QCOMPARE(backup.st_mode & 0777, before.st_mode & 0777);
    QCOMPARE(backup.st_uid, before.st_uid);
}

void TestDocumentFiles::keepsAttributesAndAccessList()
{
    const QString file = path("page.html");
    const QByteArray old = "<p>old</p>\r\n";
    TESSARIN_CHECKED(writeAll(file, old));
    // The value is stored with its length of 4 and without a closing zero, so it reads back as
    // exactly "site". This call also finds out whether the file system takes such attributes.
    if (::setxattr(QFile::encodeName(file).constData(), "user.origin", "site", 4, 0) != 0)
        QSKIP("This file system takes no user attributes.");
    if (QStandardPaths::findExecutable("setfacl").isEmpty())
        QSKIP("Needs setfacl and getfacl (Debian package acl).");
    if (!accessListTool("setfacl", {"-m", "u:nobody:rw", file}))
        QSKIP("This file system takes no access lists.");
    // Read back before the save, so the later comparison covers the complete list, including
    // entries the file system adds by itself. Leaving out the header keeps it to the entries
    // alone.
    const std::optional<QString> list = accessListTool("getfacl", {"--omit-header", file});
    QVERIFY(list && list->contains("user:nobody:rw-"));

    TESSARIN_CHECKED(openThroughDialog("page.html"));
    typeAtTheStart("new");
    click(*form_, "Command2");

    QCOMPARE(readAll(file), "new" + old);
    QCOMPARE(attribute(file, "user.origin"), QByteArray("site"));
    QCOMPARE(accessListTool("getfacl", {"--omit-header", file}), list);
    // The backup is the old file itself.
    QCOMPARE(readAll(file + "~"), old);
    QCOMPARE(attribute(file + "~", "user.origin"), QByteArray("site"));
}

// Once per file in a run: the backup keeps the file as it was before the
// run changed it, however often it is saved (the preview saves too).
void TestDocumentFiles::backupHoldsThePreviousVersion()
{
    TESSARIN_CHECKED(writeAll(path("page.html"), "first\r\n"));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    typeAtTheStart("second ");
    click(*form_, "Command2");
    QCOMPARE(readAll(path("page.html~")), QByteArray("first\r\n"));
    // The contents alone could not tell whether the later saves wrote the same backup again. The
    // time of its last change can.
    const QDateTime backupWritten = QFileInfo(path("page.html~")).lastModified();
    typeAtTheStart("third ");
    click(*form_, "Command2");
    // A second save without a change in between must not touch the backup either.
    click(*form_, "Command2");
    QCOMPARE(readAll(path("page.html")), QByteArray("third second first\r\n"));
    QCOMPARE(readAll(path("page.html~")), QByteArray("first\r\n"));
    QCOMPARE(QFileInfo(path("page.html~")).lastModified(), backupWritten);

    // Switched off in the file menu: another file gets none.
    TESSARIN_CHECKED(writeAll(path("other.html"), "other\r\n"));
    TESSARIN_CHECKED(openThroughDialog("other.html"));
    QAction *backups = form_->findChild<QAction *>("mnuBackups");
    QVERIFY(backups->isChecked());
    // The menu action changes the shared setting, so it takes effect for the file that is already
    // open. init() switches it on again for the next test.
    backups->trigger();
    QVERIFY(!DocumentFiles::keepsBackups());
    typeAtTheStart("fourth ");
    click(*form_, "Command2");
    QCOMPARE(readAll(path("other.html")), QByteArray("fourth other\r\n"));
    QVERIFY(!QFile::exists(path("other.html~")));
}

void TestDocumentFiles::backupOfAFileInAFolderThatTakesNone()
{
    QVERIFY(QDir(path("")).mkpath("locked"));
    TESSARIN_CHECKED(writeAll(path("locked/page.html"), "first\r\n"));
    TESSARIN_CHECKED(openThroughDialog("locked/page.html"));
    // Locked only after the file has been created and opened. Being a local object, it unlocks the
    // folder when the test ends, even after a failure, and so before cleanup() runs.
    const ImmutableFolder locked(path("locked"));
    if (!locked.isSet())
        QSKIP("Locking a folder needs root and a file system with the immutable flag.");
    typeAtTheStart("second ");
    click(*form_, "Command2");
    // Written over in place, the backup in the program's own folder.
    QCOMPARE(readAll(path("locked/page.html")), QByteArray("second first\r\n"));
    // Nothing was added beside the file, neither a backup nor a temporary file: an immutable
    // folder takes no new names, but the contents of a file in it can still be written.
    QCOMPARE(QDir(path("locked")).entryList(QDir::Files), QStringList{"page.html"});
    // Sorted by time with the newest first, as this folder lies outside the test's own and may
    // hold backups from earlier runs. The part of the name before the dash is left open.
    const QFileInfoList backups = QDir(StateFolders::backups()).entryInfoList({"*-page.html~"}, QDir::Files,
                                                                            QDir::Time);
    QVERIFY(!backups.isEmpty());
    QCOMPARE(readAll(backups.first().filePath()), QByteArray("first\r\n"));
    // Removed by hand, because deleting the test folder would not reach it.
    QVERIFY(QFile::remove(backups.first().filePath()));
}

// Save puts the document over the other program's text, Reset takes that text into the document,
// and Cancel leaves both sides as they are, with the document still changed.
void TestDocumentFiles::changedOnDiskBeforeTheSave_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("file");     // afterwards
    QTest::addColumn<QString>("document"); // afterwards
    QTest::addColumn<bool>("modified");
    QTest::newRow("overwrite") << QMessageBox::Save << "mine old\r\n" << "mine old\r\n" << false;
    QTest::newRow("load again") << QMessageBox::Reset << "theirs\r\n" << "theirs\r\n" << false;
    QTest::newRow("cancel") << QMessageBox::Cancel << "theirs\r\n" << "mine old\r\n" << true;
}

void TestDocumentFiles::changedOnDiskBeforeTheSave()
{
    QFETCH(QMessageBox::StandardButton, answer);
    TESSARIN_CHECKED(writeAll(path("page.html"), "old\r\n"));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    typeAtTheStart("mine ");
    // Another program writes the file meanwhile.
    TESSARIN_CHECKED(writeAll(path("page.html"), "theirs\r\n"));
    driver_->answer(answer);
    click(*form_, "Command2");

    // One question only: loading again must not also ask about the unsaved changes it drops.
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(driver_->seen[0].text, QString("Файл «%1» изменён другой программой. Перезаписать его?")
                                        .arg(QDir::toNativeSeparators(path("page.html"))));
    QCOMPARE(driver_->seen[0].buttons, QMessageBox::Save | QMessageBox::Reset | QMessageBox::Cancel);
    QTEST(QString::fromLatin1(readAll(path("page.html"))), "file");
    QTEST(box()->text(), "document");
    QTEST(form_->document()->isModified(), "modified");
}

void TestDocumentFiles::changedOnDiskWithoutUnsavedChanges_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("document");
    QTest::newRow("load again") << QMessageBox::Yes << "theirs\r\n";
    QTest::newRow("keep") << QMessageBox::No << "old\r\n";
}

// Here nobody saves: the program notices the change on disk by itself and asks whether to load the
// file again.
void TestDocumentFiles::changedOnDiskWithoutUnsavedChanges()
{
    QFETCH(QMessageBox::StandardButton, answer);
    TESSARIN_CHECKED(writeAll(path("page.html"), "old\r\n"));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    // Queued before the file is written, since the question appears on its own as soon as events
    // are processed.
    driver_->answer(answer);
    TESSARIN_CHECKED(writeAll(path("page.html"), "theirs\r\n"));
    // Runs the event loop until the question has been answered, or fails after the time limit.
    QTRY_VERIFY(driver_->done());
    QCOMPARE(driver_->seen[0].text, QString("Файл «%1» изменён другой программой. Загрузить заново?")
                                        .arg(QDir::toNativeSeparators(path("page.html"))));
    QTEST(box()->text(), "document");
    // Keeping the old text does not make the document a changed one, although it now differs from
    // the file.
    QVERIFY(!form_->document()->isModified());
    if (answer == QMessageBox::No) {
        // Kept: a save asks before writing over the other version.
        driver_->answer(QMessageBox::Cancel);
        click(*form_, "Command2");
        // The count includes the first question, so the save has asked exactly one of its own.
        // After Cancel the other program's text is still in the file.
        QCOMPARE(driver_->seen.size(), std::size_t(2));
        QCOMPARE(readAll(path("page.html")), QByteArray("theirs\r\n"));
    }
}

void TestDocumentFiles::goneFromDisk_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::newRow("deleted") << false;
    QTest::newRow("renamed") << true;
}

// Deleting and renaming look the same from the document's side: its path no longer leads to a
// file, while the text typed so far is kept.
void TestDocumentFiles::goneFromDisk()
{
    QFETCH(bool, renamed);
    TESSARIN_CHECKED(writeAll(path("page.html"), "old\r\n"));
    TESSARIN_CHECKED(openThroughDialog("page.html"));
    typeAtTheStart("mine ");
    driver_->answer(QMessageBox::Ok);
    if (renamed)
        QVERIFY(QFile::rename(path("page.html"), path("moved.html")));
    else
        QVERIFY(QFile::remove(path("page.html")));
    QTRY_VERIFY(driver_->done());
    QCOMPARE(driver_->seen[0].text, QString("Файл «%1» удалён или переименован другой программой. "
                                            "При следующем сохранении он будет создан заново.")
                                        .arg(QDir::toNativeSeparators(path("page.html"))));
    // Written anew without a question.
    click(*form_, "Command2");
    // The count has not grown, so the save neither asked about a change on disk nor wanted a new
    // name. It created the file again at the old path.
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(readAll(path("page.html")), QByteArray("mine old\r\n"));
    QVERIFY(!form_->document()->isModified());
}

TESSARIN_TEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
