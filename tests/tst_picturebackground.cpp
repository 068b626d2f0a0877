/*
 * Checks that the browser engine really draws the background which the wizard's style attribute
 * asks for. The one test makes a red picture on disk, inserts it through frmMaster2 into the body
 * tag of a Form1, then opens the page in the web view and reads back computed style and pixels.
 * Each stage relies on the one before, so the order of steps matters: picture, program path,
 * caret, wizard, page, view.
 */
#include "app/form1.h"
#include "editor/richtextbox.h"
#include "wizards/folderlists.h"
#include "wizards/frmmaster2.h"
#include "modaldriver.h"
#include "pagetesting.h"
#include "testmain.h"
#include "typing.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

using PageTesting::engineTimeout;
using PageTesting::evaluate;

// The background the picture wizard writes, as the browser engine draws it.
class TestPictureBackground : public QObject
{
    Q_OBJECT
private slots:
    void drawnInThePreview_data();
    void drawnInThePreview();
};

void TestPictureBackground::drawnInThePreview_data()
{
    // The kind is the object name of the radio button to click, the repeat the computed
    // background-repeat expected from it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("repeat");
    QTest::newRow("tiled") << "Option2" << "repeat";
    QTest::newRow("once, in the centre") << "Option3" << "no-repeat";
}

void TestPictureBackground::drawnInThePreview()
{
    QFETCH(QString, kind);
    QFETCH(QString, repeat);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The blank and the Cyrillic letters here, and the apostrophe in the file name below, must all
    // survive the quoting in the style attribute.
    const QString pictures = dir.filePath("Фоновые картинки");
    QVERIFY(QDir().mkpath(pictures));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(pictures + "/red's.bmp", "BMP"));

    Form1 form;
    form.ProgramPath = dir.path() + '/';
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    RichTextBox *box = form.richTextBox();
    // Into the body's start tag, before its closing bracket.
    pressKey(&form, Qt::Key_Left);
    pressKey(&form, Qt::Key_Left);

    ModalDriver driver;
    driver.next<frmMaster2>([&](frmMaster2 *dialog) {
        auto *files = dialog->findChild<FileListBox *>("File1");
        // The folder holds one file, so row 0 is red's.bmp.
        files->setCurrentRow(0);
        dialog->findChild<QRadioButton *>(kind)->click();
        dialog->findChild<QPushButton *>("Command1")->click();
    });
    form.findChild<QAction *>("mnuSrc")->trigger();
    QVERIFY(box->text().contains("<body style=\"background: url("));

    const QString page = dir.filePath("page.html");
    driver.chooseFile(page);
    form.findChild<QPushButton *>("Check2")->click();
    QVERIFY2(driver.deviations().isEmpty(), qPrintable(driver.deviations()));
    auto *view = form.findChild<QWebEngineView *>();
    QVERIFY(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, engineTimeout);

    // The engine took the url and the repeat, and the picture behind it loads.
    const QString style = evaluate(view, "getComputedStyle(document.body).backgroundImage").toString();
    QVERIFY2(style.startsWith("url(\"tessarin://") && style.endsWith("red's.bmp\")"), qPrintable(style));
    QCOMPARE(evaluate(view, "getComputedStyle(document.body).backgroundRepeat").toString(), repeat);
    // The computed value reads url("..."), so slice(5, -2) drops the five characters before the
    // address and the two after it. The image is kept on window for the later calls to find.
    evaluate(view, "window.shown = new Image(); window.shown.src = "
                   "getComputedStyle(document.body).backgroundImage.slice(5, -2); 0");
    // A failed load is also complete, but with a width of 0; only a decoded picture gives 8.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, "window.shown.complete && window.shown.naturalWidth").toInt(),
                              8, engineTimeout);
    // Drawn: red in the middle of the page, and in its corner only when tiled.
    const auto pixel = [view](bool corner) {
        const QImage shot = view->grab().toImage();
        return corner ? shot.pixelColor(2, 2) : shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    // Painting can lag behind loading, hence the retries; once the middle is red, the corner needs
    // a single look.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(false), QColor(Qt::red), engineTimeout);
    QCOMPARE(pixel(true) == QColor(Qt::red), repeat == "repeat");
}

TESSARIN_TEST_MAIN(TestPictureBackground)
#include "tst_picturebackground.moc"
