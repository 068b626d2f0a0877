/*
 * Checks the HTML a picture wizard builds and the dialog that chooses the picture. The first tests
 * call the snippet, folder and volume functions directly; the later ones open frmMaster2 through
 * the form's action and work its drive, folder and file lists. PictureFolder must exist, and the
 * form's ProgramPath must point at it, before the action is triggered. The driver runs a callback
 * while the dialog is open, and after it closes the editor text is compared with the text saved
 * beforehand. In these tests a snippet lands at offset 153 of that text.
 */
#include "app/form1.h"
#include "core/wizards/folderbrowsing.h"
#include "core/wizards/picturesnippet.h"
#include "editor/richtextbox.h"
#include "wizards/folderlists.h"
#include "wizards/frmmaster2.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

// A start folder with an upper-case JPEG, a damaged GIF, a file of another
// kind and a subfolder holding one BMP.
class PictureFolder
{
public:
    PictureFolder()
    {
        // Creates the picture folder and its subfolder in one call. It has to come first, since
        // neither QImage::save nor QFile creates missing folders.
        QDir(temp_.path()).mkpath(path() + "/Sub");
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(path() + "/PHOTO.JPG", "JPG");
        red.save(path() + "/Sub/inner.bmp", "BMP");
        // The name matches the picture filter but the bytes cannot be decoded, so listing and
        // previewing can be tested apart.
        write(path() + "/broken.gif", "not a picture");
        write(path() + "/notes.txt", "text");
    }
    // A constructor cannot report a test failure, so each test asks here before relying on the
    // folder.
    bool isValid() const { return temp_.isValid(); }
    // Ends with a slash, as the code that appends a folder name to it expects; path() does just
    // that.
    QString programPath() const { return temp_.path() + '/'; }
    QString path() const { return programPath() + "Фоновые картинки"; }

private:
    static void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Removes the whole tree when the fixture is destroyed.
    QTemporaryDir temp_;
};

// The folder above as the program folder of a shown window, with the driver
// of the window's dialogs and the window's text before the wizard.
struct WizardWindow {
    // Exposed means the window is on screen; Active means it also has the keyboard focus, which
    // depends on the window system and can take longer.
    enum class Wait { Exposed, Active };

    // Declared before the form, so it is destroyed after it and the files outlive the window that
    // uses them.
    PictureFolder folder;
    Form1 form;
    ModalDriver driver;
    QString before;

    // Active where the test drives the wizard with keys.
    void show(Wait wait = Wait::Exposed)
    {
        // A failing QVERIFY returns from show() alone and leaves the saved text unset; the tests
        // therefore call show() through TESSARIN_CHECKED.
        QVERIFY(folder.isValid());
        form.ProgramPath = folder.programPath();
        form.show();
        QVERIFY(wait == Wait::Active ? QTest::qWaitForWindowActive(&form)
                                     : QTest::qWaitForWindowExposed(&form));
        // Read after the window is up, so that it holds the text the wizard will insert into.
        before = form.richTextBox()->text();
    }
};

// Keeps the order shown in the list, so comparisons check sorting as well as content.
QStringList fileNames(const FileListBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

void selectFile(FileListBox *list, const QString &name)
{
    // value(0) gives a null item for an unlisted name instead of reading past the end. Making an
    // item current is also what updates the preview, so no click is needed.
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
}

QAction *pictureAction(Form1 &form)
{
    // Found by object name; renaming the action would yield a null pointer here.
    return form.findChild<QAction *>("mnuSrc");
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name.
class TestPictureWizard : public QObject
{
    Q_OBJECT
private slots:
    void snippet_data();
    void snippet();
    void folderContents();
    void rootVolumeFirst();
    void browseAndInsert();
    void insertWithoutFileAsksForOne_data();
    void insertWithoutFileAsksForOne();
    void damagedPictureInsertedAndCancelInsertsNothing();
    void keyboardChoiceIsInserted();
    void unreachableFolderKeepsTheLists();
    void currentDriveChosenAgain();
    void missingStartFolderOpensHome();
};

void TestPictureWizard::snippet_data()
{
    // The enum value travels as an int and is cast back in snippet().
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture object") << int(PictureInsertion::Object) << "/pics"
                                    << "<img src=\"/pics/PHOTO.JPG\">";
    // Background snippets are attributes and not elements, so they begin with a blank that
    // separates them from what precedes them in a tag.
    QTest::newRow("repeated background") << int(PictureInsertion::RepeatedBackground) << "/pics"
                                         << " style=\"background: url('/pics/PHOTO.JPG');\"";
    QTest::newRow("single background") << int(PictureInsertion::SingleBackground) << "/pics"
                                       << " style=\"background: url('/pics/PHOTO.JPG') no-repeat center;\"";
    // The folder "/" already ends in a separator, giving "/PHOTO.JPG", while "/pics" needs one
    // added.
    QTest::newRow("root folder: separator not doubled") << int(PictureInsertion::Object) << "/"
                                                        << "<img src=\"/PHOTO.JPG\">";
    // Blanks and Cyrillic letters stay as they are, with no percent encoding.
    QTest::newRow("background folder with a blank")
        << int(PictureInsertion::RepeatedBackground) << "/c/Фоновые картинки"
        << " style=\"background: url('/c/Фоновые картинки/PHOTO.JPG');\"";
    // Without the C++ escapes, the folder /it's\here becomes /it\'s\\here. The address stands in
    // single quotes in CSS, where a bare apostrophe would end it and a bare backslash would start
    // an escape.
    QTest::newRow("apostrophe and backslash escaped for CSS")
        << int(PictureInsertion::RepeatedBackground) << "/it's\\here"
        << " style=\"background: url('/it\\'s\\\\here/PHOTO.JPG');\"";
    // The style attribute is itself in double quotes, so a quote in the path must become a
    // reference or it would end the attribute.
    QTest::newRow("double quote and ampersand as references")
        << int(PictureInsertion::SingleBackground) << "/a \"b\" & c"
        << " style=\"background: url('/a &quot;b&quot; &amp; c/PHOTO.JPG') no-repeat center;\"";
}

void TestPictureWizard::snippet()
{
    QFETCH(int, kind);
    QFETCH(QString, folder);
    QTEST(pictureSnippet(PictureInsertion(kind), pictureFilePath(folder, "PHOTO.JPG")), "expected");
}

void TestPictureWizard::folderContents()
{
    PictureFolder folder;
    QVERIFY(folder.isValid());
    // Matching ignores case, as "*.jpg" finds PHOTO.JPG, and so does the order: by character code
    // "P" would precede "b". The text file and the picture in the subfolder stay out.
    QCOMPARE(matchingFiles(folder.path(), "*.gif;*.bmp;*.jpg"),
             (QStringList{"broken.gif", "PHOTO.JPG"}));
    // The list runs from the root down through the parents to the folder itself, followed by its
    // subfolders.
    const QList<FolderEntry> entries = folderEntries(folder.path());
    QCOMPARE(entries.first().path, QString("/"));
    QCOMPARE(entries.first().depth, 0);
    // Depth equals the number of slashes in the clean path: a folder at /tmp/x/name has depth 3,
    // its subfolder 4 and the root 0.
    const int depth = int(QDir::cleanPath(folder.path()).count('/'));
    QCOMPARE(entries.at(entries.size() - 2), (FolderEntry{folder.path(), "Фоновые картинки", depth}));
    QCOMPARE(entries.last(), (FolderEntry{folder.path() + "/Sub", "Sub", depth + 1}));
    // A path that resolves to an existing folder comes back normalised; a file or a missing path
    // gives an empty string.
    QCOMPARE(reachableFolder(folder.path() + "/Sub/../"), folder.path());
    QVERIFY(reachableFolder(folder.path() + "/PHOTO.JPG").isEmpty());
    QVERIFY(reachableFolder(folder.path() + "/none").isEmpty());
}

void TestPictureWizard::rootVolumeFirst()
{
    const QStringList roots = volumeRoots();
    QCOMPARE(roots.first(), QStorageInfo::root().rootPath());
    // The root volume is put in front without being listed a second time.
    QCOMPARE(roots.count(roots.first()), 1);
}

void TestPictureWizard::browseAndInsert()
{
    WizardWindow w;
    TESSARIN_CHECKED(w.show());
    RichTextBox *box = w.form.richTextBox();
    // The callback runs inside the open dialog. A failed check in it leaves the callback only, so
    // the result of drive() is verified too.
    QVERIFY(w.driver.drive<frmMaster2>(pictureAction(w.form), [&](frmMaster2 *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Мастер вставки картинки"));
        // Equal limits mean that the dialog cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(dialog->findChild<QRadioButton *>("Option1")->isChecked());
        auto *drive = dialog->findChild<DriveListBox *>("Drive1");
        // The selected drive is the volume holding the folder, which need not be "/" when the
        // temporary folder is on its own mount.
        QCOMPARE(drive->currentData().toString(), QStorageInfo(w.folder.path()).rootPath());
        auto *dir = dialog->findChild<DirListBox *>("Dir1");
        auto *files = dialog->findChild<FileListBox *>("File1");
        QCOMPARE(dir->path(), w.folder.path());
        QCOMPARE(files->path(), w.folder.path());
        QCOMPARE(fileNames(files), (QStringList{"broken.gif", "PHOTO.JPG"}));

        auto *image = dialog->findChild<QLabel *>("Image1");
        QVERIFY(image->hasScaledContents());
        // The cache key identifies the pixmap's content, so later comparisons tell whether the
        // preview was replaced.
        const qint64 placeholder = image->pixmap().cacheKey();
        QVERIFY(!image->pixmap().isNull());
        selectFile(files, "PHOTO.JPG");
        // The pixmap keeps the picture's own 8 by 8 size; the label stretches it when painting.
        QCOMPARE(image->pixmap().size(), QSize(8, 8));
        const qint64 photo = image->pixmap().cacheKey();
        QVERIFY(photo != placeholder);
        selectFile(files, "broken.gif");
        // A file that cannot be decoded leaves the previous preview in place.
        QCOMPARE(image->pixmap().cacheKey(), photo);

        // Into the subfolder and back: the file list follows the folder list.
        const QModelIndex sub = dir->model()->match(dir->model()->index(0, 0), Qt::UserRole,
                                                    w.folder.path() + "/Sub", 1,
                                                    Qt::MatchExactly | Qt::MatchRecursive)
                                    .value(0);
        // The folder list is a tree, so the entry was searched recursively by the full path stored
        // in its user role.
        QVERIFY(sub.isValid());
        // The rectangle must lie inside the viewport, or the clicks below would miss the entry on
        // a long folder list.
        dir->scrollTo(sub);
        const QPoint subPoint = dir->visualRect(sub).center();
        QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, subPoint);
        QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, subPoint);
        QCOMPARE(files->path(), w.folder.path() + "/Sub");
        QCOMPARE(fileNames(files), QStringList{"inner.bmp"});
        QVERIFY(dir->setPath(w.folder.path()));
        QCOMPARE(files->path(), w.folder.path());

        // Chosen afresh, because the file list was filled with another folder's files in between.
        selectFile(files, "PHOTO.JPG");
        // Option2 selects the repeated background form.
        dialog->findChild<QRadioButton *>("Option2")->click();
        dialog->findChild<QPushButton *>("Command1")->click();
        QVERIFY(!dialog->isVisible());
    }));
    const QString snippet = " style=\"background: url('" + w.folder.path() + "/PHOTO.JPG');\"";
    QCOMPARE(box->text(), w.before.left(153) + snippet + w.before.mid(153));
    // The caret ends up right behind the inserted text.
    QCOMPARE(box->selStart(), 153 + snippet.size());
    // One undo step takes back the whole insertion.
    box->undo();
    QCOMPARE(box->text(), w.before);
}

void TestPictureWizard::insertWithoutFileAsksForOne_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::newRow("pictures, none chosen") << true;
    QTest::newRow("a folder without pictures") << false;
}

void TestPictureWizard::insertWithoutFileAsksForOne()
{
    QFETCH(bool, pictures);
    WizardWindow w;
    TESSARIN_CHECKED(w.show());
    if (!pictures) {
        // Removes the files but keeps the subfolder; the folder itself remains, so the wizard
        // still opens there with an empty file list.
        for (const QString &name : QDir(w.folder.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(w.folder.path() + '/' + name));
    }
    // Both the callback and the answer to the message box are queued before the trigger, which
    // does not return until the dialog is closed.
    w.driver.next<frmMaster2>([&](frmMaster2 *dialog) {
        dialog->findChild<QPushButton *>("Command1")->click(); // asks, answered below
        // Saved before closing: a QVERIFY failing while the dialog is open would return early and
        // leave it open.
        const bool stayed = dialog->isVisible();
        dialog->reject();
        QVERIFY(stayed);
    });
    w.driver.answer(QMessageBox::Ok);
    pictureAction(w.form)->trigger();
    QVERIFY2(w.driver.deviations().isEmpty(), qPrintable(w.driver.deviations()));
    // Exactly one message box appeared; the cast gives both sides of QCOMPARE the same type.
    QCOMPARE(w.driver.seen.size(), std::size_t(1));
    QCOMPARE(w.driver.seen.front().text, QString("Выберите картинку в списке файлов."));
    QCOMPARE(w.driver.seen.front().title, QString("Мастер вставки картинки"));
    QCOMPARE(w.form.richTextBox()->text(), w.before);
}

void TestPictureWizard::damagedPictureInsertedAndCancelInsertsNothing()
{
    WizardWindow w;
    TESSARIN_CHECKED(w.show());
    QVERIFY(w.driver.drive<frmMaster2>(pictureAction(w.form), [&](frmMaster2 *dialog) {
        // A damaged picture is inserted all the same.
        selectFile(dialog->findChild<FileListBox *>("File1"), "broken.gif");
        dialog->findChild<QPushButton *>("Command1")->click();
        QVERIFY(!dialog->isVisible());
    }));
    // No option was touched, so the default picture object form is expected.
    const QString snippet = "<img src=\"" + w.folder.path() + "/broken.gif\">";
    QCOMPARE(w.form.richTextBox()->text(), w.before.left(153) + snippet + w.before.mid(153));
    // Cancel inserts nothing; the next opening starts afresh.
    QVERIFY(w.driver.drive<frmMaster2>(pictureAction(w.form), [&](frmMaster2 *dialog) {
        QVERIFY(dialog->findChild<FileListBox *>("File1")->currentName().isEmpty());
        // Changes both the kind and the file before cancelling, so that leftovers would show at
        // the next opening.
        dialog->findChild<QRadioButton *>("Option3")->click();
        selectFile(dialog->findChild<FileListBox *>("File1"), "PHOTO.JPG");
        dialog->findChild<QPushButton *>("Command2")->click();
    }));
    QVERIFY(w.driver.drive<frmMaster2>(pictureAction(w.form), [&](frmMaster2 *dialog) {
        QVERIFY(dialog->findChild<QRadioButton *>("Option1")->isChecked());
    }));
    // Still one snippet after two further openings.
    QCOMPARE(w.form.richTextBox()->text(), w.before.left(153) + snippet + w.before.mid(153));
}

void TestPictureWizard::keyboardChoiceIsInserted()
{
    WizardWindow w;
    TESSARIN_CHECKED(w.show(WizardWindow::Wait::Active));
    w.driver.next<frmMaster2>([&](frmMaster2 *dialog) {
        auto *dir = dialog->findChild<DirListBox *>("Dir1");
        auto *files = dialog->findChild<FileListBox *>("File1");
        auto *image = dialog->findChild<QLabel *>("Image1");
        // Stops after 12 presses, so a widget missing from the tab chain makes the check fail
        // instead of looping for ever.
        const auto tabTo = [dialog](QWidget *target) {
            for (int i = 0; i < 12 && dialog->focusWidget() != target; ++i)
                pressKey(dialog, Qt::Key_Tab);
            return dialog->focusWidget() == target;
        };
        // Closes the dialog on each way out of the callback, including a failed check. The guard
        // needs a name, as an unnamed one would run at once.
        const auto finish = qScopeGuard([dialog] { dialog->reject(); });
        QVERIFY(becomesActive(dialog));
        QVERIFY(tabTo(dir));
        pressKey(dialog, Qt::Key_Down); // the subfolder, after the current folder
        pressKey(dialog, Qt::Key_Return);
        QCOMPARE(files->path(), w.folder.path() + "/Sub");
        QVERIFY(tabTo(files));
        // No arrow key was pressed in the file list; its single file is current by the time this
        // is checked.
        QCOMPARE(files->currentName(), QString("inner.bmp"));
        QCOMPARE(image->pixmap().size(), QSize(8, 8)); // previewed
        QVERIFY(tabTo(dialog->findChild<QPushButton *>("Command1")));
        pressKey(dialog, Qt::Key_Space);
        QVERIFY(!dialog->isVisible());
    });
    pictureAction(w.form)->trigger();
    QVERIFY2(w.driver.deviations().isEmpty(), qPrintable(w.driver.deviations()));
    const QString snippet = "<img src=\"" + w.folder.path() + "/Sub/inner.bmp\">";
    QCOMPARE(w.form.richTextBox()->text(), w.before.left(153) + snippet + w.before.mid(153));
}

void TestPictureWizard::unreachableFolderKeepsTheLists()
{
    PictureFolder folder;
    QVERIFY(folder.isValid());
    Form1 form;
    form.ProgramPath = folder.programPath();
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster2>(pictureAction(form), [&](frmMaster2 *dialog) {
        auto *drive = dialog->findChild<DriveListBox *>("Drive1");
        auto *dir = dialog->findChild<DirListBox *>("Dir1");
        auto *files = dialog->findChild<FileListBox *>("File1");
        // Stands for a volume that has gone: its item data is a path that does not exist.
        drive->addItem("/no-such-volume", folder.programPath() + "no-such-volume");
        drive->setCurrentIndex(drive->count() - 1);
        // setCurrentIndex() does not emit activated(), which QComboBox reserves for a choice by
        // the user, so it is sent by hand.
        emit drive->activated(drive->count() - 1);
        QCOMPARE(dir->path(), folder.path());
        QCOMPARE(files->path(), folder.path());
        QCOMPARE(fileNames(files).size(), 2);
        // The dialog is still the topmost modal window, so no message was left open over it.
        QCOMPARE(QApplication::activeModalWidget(), dialog);
    }));
}

// The drive's current folder stays, with the file chosen in it.
void TestPictureWizard::currentDriveChosenAgain()
{
    WizardWindow w;
    TESSARIN_CHECKED(w.show(WizardWindow::Wait::Active));
    QVERIFY(w.driver.drive<frmMaster2>(pictureAction(w.form), [&](frmMaster2 *dialog) {
        auto *drive = dialog->findChild<DriveListBox *>("Drive1");
        auto *dir = dialog->findChild<DirListBox *>("Dir1");
        auto *files = dialog->findChild<FileListBox *>("File1");
        // Moves away from the start folder first; otherwise a list reset to that folder would go
        // unnoticed.
        QVERIFY(dir->setPath(w.folder.path() + "/Sub"));
        selectFile(files, "inner.bmp");
        QVERIFY(becomesActive(dialog));
        QTest::mouseClick(drive, Qt::LeftButton);
        // The popup opens and closes through the event loop, hence the retrying checks around the
        // key press.
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Return accepts the entry already current, so the same drive is chosen again.
        QTest::keyClick(drive->view(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(drive->currentData().toString(), QStorageInfo(w.folder.path()).rootPath());
        QCOMPARE(dir->path(), w.folder.path() + "/Sub");
        QCOMPARE(files->currentName(), QString("inner.bmp"));
    }));
}

void TestPictureWizard::missingStartFolderOpensHome()
{
    // Holds no picture folder, so the start path built from ProgramPath does not exist.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    Form1 form;
    form.ProgramPath = empty.path() + '/';
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster2>(pictureAction(form), [&](frmMaster2 *dialog) {
        // The folder list reports a clean path, so the home path is normalised before comparing.
        QCOMPARE(dialog->findChild<DirListBox *>("Dir1")->path(), QDir::cleanPath(QDir::homePath()));
        QCOMPARE(dialog->findChild<FileListBox *>("File1")->path(), QDir::cleanPath(QDir::homePath()));
    }));
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
TESSARIN_TEST_MAIN(TestPictureWizard)
#include "tst_picturewizard.moc"
