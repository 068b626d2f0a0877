/*
 * Prints, exports and previews one fixed page through the main window's menu actions and judges
 * the results from outside. Poppler's tools turn a PDF into text, pixels or a page size, while the
 * print preview is measured in a picture grabbed from its dialog. Before each test a window is
 * opened and filled with the page. A test then queues its answers, first to the question of page
 * or source and then to the dialog that follows, and triggers the action last, because the dialogs
 * are answered while the action runs.
 */
#include "app/form1.h"
#include "core/settings/settings.h"
#include "dialogs/epcmdlg.h"
#include "dialogs/printchoice.h"
#include "editor/richtextbox.h"
#include "testfiles.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

const QString page = QStringLiteral(
    "<!DOCTYPE html>\r\n<html lang=\"ru\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
    "<title>Проба</title>\r\n</head>\r\n<body>\r\n<h1>Привет, мир!</h1>\r\n"
    "<p>Съешь же ещё этих мягких французских булок.</p>\r\n"
    "<div style=\"border: 4px solid #f00\">Рамка во всю ширину</div>\r\n</body>\r\n</html>");

// The bounds of the pixels that pass the test.
QRect boundsOf(const QImage &image, const std::function<bool(QColor)> &passes)
{
    // Starts as a null rectangle, which the first match replaces, and stays null when no pixel
    // passes. Matches at (2, 3) and (5, 4) give columns 2 to 5 and rows 3 to 4.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (passes(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// What a poppler tool prints for a file; empty when it cannot run.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // The wait also fails when the tool never started, so a missing tool, 30 seconds without an
    // end and a non-zero exit code all give the same empty text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString textOf(const QString &pdf)
{
    // The layout option keeps a line number in one row with its line, and the dash sends the text
    // to standard output. simplified() then shrinks padding and line breaks to single spaces, so
    // expected texts can be written as "8 <h1>".
    return poppler("pdftotext", {"-layout", pdf, "-"}).simplified();
}

// Pixels of the first page that are more blue than grey, as the tags' navy is.
int navyPixels(const QString &pdf, const QString &folder)
{
    const QString prefix = folder + "/shown";
    // With -singlefile the tool adds no page number to the name, so the picture is found under the
    // prefix plus ".png".
    poppler("pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    const QImage image(prefix + ".png");
    int navy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Adds 1 for each match. A navy of (0, 0, 128) counts, since 128 is above 60; a grey
            // of (100, 100, 100) does not, since 100 is not above 160. The grey edges of smoothed
            // black letters therefore stay out.
            navy += pixel.blue() > pixel.red() + 60 && pixel.blue() > pixel.green() + 60;
        }
    }
    return navy;
}

} // namespace

class TestPrinting : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportedPdf_data();
    void exportedPdf();
    void sourceInItsColours_data();
    void sourceInItsColours();
    void printedThroughTheComponent_data();
    void printedThroughTheComponent();
    void pageSetupTurnsThePage_data();
    void pageSetupTurnsThePage();
    void previewShowsThePages_data();
    void previewShowsThePages();

private:
    // Answers the question what to print; colours are offered while the tags are coloured.
    void choose(bool source, bool colours = false, bool offered = false);
    QString exported(bool source, bool colours = false, bool offered = false);
    void trigger(const char *action) { form_->findChild<QAction *>(action)->trigger(); }
};

void TestPrinting::initTestCase()
{
    // A skip in initTestCase() skips all tests of the class, so they do not fail one by one on
    // machines without the tools.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("Needs pdftotext and pdftoppm (poppler-utils).");
}

void TestPrinting::init()
{
    open();
    box()->setText(page);
}

void TestPrinting::cleanup()
{
    close();
}

void TestPrinting::choose(bool source, bool colours, bool offered)
{
    // This only queues the answer. The handler runs when the dialog opens, after choose() has
    // returned, so it captures its values by copy.
    driver_->next<PrintChoice>([source, colours, offered](PrintChoice *dialog) {
        // The choice of page or source is made first, because whether the colours can be ticked
        // depends on it.
        dialog->findChild<QRadioButton *>(source ? "printSource" : "printPage")->click();
        auto *coloured = dialog->findChild<QCheckBox *>("printColours");
        QCOMPARE(coloured->isEnabled(), source && offered);
        coloured->setChecked(colours);
        dialog->findChild<QPushButton *>("printGo")->click();
    });
}

// Queues the two answers in the order the dialogs appear, runs the export and returns the file's
// path. It does not check that the file was written; callers notice that when they read it.
QString TestPrinting::exported(bool source, bool colours, bool offered)
{
    const QString pdf = path(source ? "source.pdf" : "page.pdf");
    choose(source, colours, offered);
    driver_->chooseFile(pdf);
    trigger("mnuExportPdf");
    return pdf;
}

void TestPrinting::exportedPdf_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QStringList>("holds");
    QTest::addColumn<QString>("lacks");
    QTest::newRow("the page: its text, no tags")
        << false << QStringList{"Привет, мир!", "Съешь же ещё этих мягких французских булок."} << "<h1>";
    QTest::newRow("the source: each line after its number")
        << true
        << QStringList{"1 <!DOCTYPE html>", "8 <h1>Привет, мир!</h1>",
                       "9 <p>Съешь же ещё этих мягких французских булок.</p>", "12 </html>"}
        << "13";
}

void TestPrinting::exportedPdf()
{
    QFETCH(bool, source);
    QFETCH(QStringList, holds);
    QFETCH(QString, lacks);
    const QString pdf = exported(source);
    const QString text = textOf(pdf);
    for (const QString &line : holds)
        QVERIFY2(text.contains(line), qPrintable(line + " not in: " + text));
    QVERIFY2(!text.contains(lacks), qPrintable(text));
    // The last choice has to be remembered in the settings as well.
    QCOMPARE(Settings::instance().printSource.value(), source);
}

void TestPrinting::sourceInItsColours_data()
{
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("colours");
    QTest::newRow("highlighted, in colours: navy tags") << true << true;
    QTest::newRow("highlighted, colours refused: black") << true << false;
    QTest::newRow("not highlighted: black, nothing to choose") << false << false;
}

void TestPrinting::sourceInItsColours()
{
    QFETCH(bool, highlighted);
    QFETCH(bool, colours);
    if (highlighted)
        QTest::mouseClick(form_->findChild<QPushButton *>("Check1"), Qt::LeftButton);
    // Also confirms, in the row without a click, that highlighting is off to begin with.
    QCOMPARE(form_->html, highlighted);
    const QString pdf = exported(true, colours, highlighted);
    QVERIFY(textOf(pdf).contains("8 <h1>Привет, мир!</h1>"));
    const int navy = navyPixels(pdf, dir_->path());
    // In colours a fair number of navy pixels is enough, as the exact count depends on how the
    // letters are drawn. In black not a single one may appear.
    QVERIFY2(colours ? navy > 50 : navy == 0, qPrintable(QString::number(navy)));
}

void TestPrinting::printedThroughTheComponent_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("holds");
    QTest::newRow("the page") << false << "Съешь же ещё этих мягких французских булок.";
    QTest::newRow("the source") << true << "8 <h1>Привет, мир!</h1>";
}

// The printer is chosen in the component's printer dialog, in Russian; here it
// prints to a file, as a system without printers offers.
void TestPrinting::printedThroughTheComponent()
{
    QFETCH(bool, source);
    QFETCH(QString, holds);
    const QString pdf = path("printed.pdf");
    choose(source);
    QString title;
    QString options;
    // Capturing by reference works here because the dialog runs inside the trigger below, while
    // these variables are alive. The texts are collected now and compared later, when the dialog
    // is gone.
    driver_->next<QPrintDialog>([&](QPrintDialog *dialog) {
        title = dialog->windowTitle();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            options += button->text() + '|';
        dialog->findChild<QLineEdit *>("filename")->setText(pdf);
        dialog->accept();
    });
    trigger("mnuPrint");
    QCOMPARE(title, QString("Печать"));
    QVERIFY2(options.contains("Параметры >>") && options.contains("Отмена"), qPrintable(options));
    QVERIFY2(textOf(pdf).contains(holds), qPrintable(textOf(pdf)));
    QVERIFY(!form_->epCmDlg1()->CancelError());

    // Cancelled, nothing is printed.
    QVERIFY(QFile::remove(pdf));
    // The second print needs its own answers. The first file has been removed, so one that exists
    // afterwards could only come from the cancelled print.
    choose(source);
    driver_->cancel<QPrintDialog>();
    trigger("mnuPrint");
    QVERIFY(!QFile::exists(pdf));
}

void TestPrinting::pageSetupTurnsThePage_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("the page") << false;
    QTest::newRow("the source") << true;
}

void TestPrinting::pageSetupTurnsThePage()
{
    QFETCH(bool, source);
    // Landscape is set through a separate action before the export, so the test shows that the
    // setting carries over to the page and to the source alike.
    driver_->next<QPageSetupDialog>([](QPageSetupDialog *dialog) {
        dialog->findChild<QRadioButton *>("landscape")->click();
        dialog->accept();
    });
    trigger("mnuPageSetup");
    const QString info = poppler("pdfinfo", {exported(source)});
    // pdfinfo gives the size in points, width first: A4 on its side reads about 842 x 595, and the
    // width is the larger number.
    const QRegularExpressionMatch size = QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+)").match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));
}

void TestPrinting::previewShowsThePages_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("the page") << false;
    QTest::newRow("the source") << true;
}

void TestPrinting::previewShowsThePages()
{
    QFETCH(bool, source);
    choose(source);
    QString title;
    int pages = 0;
    QImage shown;
    driver_->next<QPrintPreviewDialog>([&](QPrintPreviewDialog *dialog) {
        title = dialog->windowTitle();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        // The pages are laid out after the dialog opens, so the count can be 0 at first. The wait
        // has to happen in here, while the dialog is still up.
        QTRY_VERIFY_WITH_TIMEOUT(preview->pageCount() > 0, 20000);
        pages = preview->pageCount();
        dialog->resize(900, 1000);
        // Fits the page after the resize, so that the scale suits the new size, and before the
        // grab that is measured below.
        preview->fitInView();
        shown = preview->grab().toImage();
        dialog->reject();
    });
    trigger("mnuPrintPreview");
    QCOMPARE(title, QString("Просмотр печати"));
    QCOMPARE(pages, 1);
    // Only the rendered page has the red frame; the printed source shows its markup as text.
    if (source)
        return;
    // The page stands on the paper within its margins, as wide on either side.
    const QRect paper = boundsOf(shown, [](QColor c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; });
    const QRect frame = boundsOf(shown, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; });
    // contains() is false for a null rectangle, so this also fails when no red pixel was found.
    QVERIFY2(paper.contains(frame), qPrintable(QString("%1 %2").arg(QVariant(paper).toString(), QVariant(frame).toString())));
    const int left = frame.left() - paper.left();
    // right() is the last column inside a rectangle. With paper from 100 to 700 and a frame from
    // 150 to 651 the margins are 50 and 49, and the difference of 1 lies within the 3 pixels left
    // for rounding.
    const int right = paper.right() - frame.right();
    QVERIFY2(left > 5 && std::abs(left - right) <= 3, qPrintable(QString("%1 %2").arg(left).arg(right)));
}

TESSARIN_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
