#include "app/form1.h"
#include "core/colouring/colourvalue.h"
#include "core/colouring/contrast.h"
#include "editor/richtextbox.h"
#include "colouringmenu.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>
#include <vector>

namespace {

// The "darker" colour scheme that qt6ct, the Qt settings tool of Debian's
// desktops, gives a Qt program.
QPalette darkPalette()
{
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::WindowText, 0xffffffff}, {QPalette::Button, 0xff424245},
        {QPalette::Light, 0xff979797},      {QPalette::Midlight, 0xff5e5c5b},
        {QPalette::Dark, 0xff302f2e},       {QPalette::Mid, 0xff4a4947},
        {QPalette::Text, 0xffffffff},       {QPalette::BrightText, 0xffffffff},
        {QPalette::ButtonText, 0xffffffff}, {QPalette::Base, 0xff3d3d3d},
        {QPalette::Window, 0xff222020},     {QPalette::Shadow, 0xffe7e4e0},
        {QPalette::Highlight, 0xff12608a},  {QPalette::HighlightedText, 0xfff9f9f9},
        {QPalette::Link, 0xff0986d3},       {QPalette::LinkVisited, 0xffa70b06},
        {QPalette::AlternateBase, 0xff5c5b5a}, {QPalette::ToolTipBase, 0xff3f3f36},
        {QPalette::ToolTipText, 0xffffffff}, {QPalette::PlaceholderText, 0x80ffffff},
    };
    QPalette palette;
    for (const auto &[role, colour] : roles)
        palette.setColor(role, QColor::fromRgba(colour));
    return palette;
}

// The ground under the glyphs of an area.
QColor ground(const QImage &image, const QRect &area)
{
    // The median by lightness: the ground where glyphs are few, the middle
    // shade of a style's gradient (a most common pixel there is a tie that
    // each run breaks its own way).
    std::vector<QRgb> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            pixels.push_back(image.pixel(x, y));
    }
    const auto middle = pixels.begin() + std::ptrdiff_t(pixels.size() / 2);
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor(*middle);
}

// How far the area's strongest pixel, a glyph's core, stands out from its ground.
double strongestContrast(const QImage &image, const QRect &area, const QColor &under)
{
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, Contrast::ratio(QColor(image.pixel(x, y)), under));
    }
    return strongest;
}

// The pixels of a line of the surface as shown, and where its text stands.
struct ShownLine {
    QImage image;
    QRect text;  // the line's characters
    QColor under; // the line's ground, right of its text
};

ShownLine shownLine(RichTextBox *box, int line)
{
    const QTextBlock block = box->document()->findBlockByNumber(line);
    QTextCursor start(block);
    QTextCursor end(block);
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect first = box->cursorRect(start);
    const QRect last = box->cursorRect(end);
    // Right of the caret, which may stand at the line's start.
    const QPoint from = first.topLeft() + QPoint(box->cursorWidth() + 1, 0);
    ShownLine shown{box->viewport()->grab().toImage(), QRect(from, last.bottomLeft()), {}};
    shown.under = QColor(shown.image.pixel(box->viewport()->width() - 4, first.center().y()));
    return shown;
}

} // namespace

class TestDarkPalette : public QObject, public WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { light_ = QApplication::palette(); }
    void cleanup()
    {
        close();
        QApplication::setPalette(light_);
    }
    void caretLine_data();
    void caretLine();
    void tags_data();
    void tags();
    void wholeMarkup_data();
    void wholeMarkup();
    void searchMarks();
    void icons_data();
    void icons();
    void aboutBox();

private:
    void openIn(const QPalette &palette)
    {
        QApplication::setPalette(palette);
        open();
    }
    QPalette light_;
};

void TestDarkPalette::caretLine_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("switchedWhileOpen");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark from the start") << true << false;
    QTest::newRow("dark chosen while the window is open") << true << true;
}

// The text on the caret line stays readable, and the line stays marked; so
// do the numbers of the other lines in the gutter.
void TestDarkPalette::caretLine()
{
    QFETCH(bool, dark);
    QFETCH(bool, switchedWhileOpen);
    openIn(dark && !switchedWhileOpen ? darkPalette() : light_);
    if (switchedWhileOpen)
        QApplication::setPalette(darkPalette());
    pressKey(box(), Qt::Key_Up); // onto "<body>"
    const ShownLine line = shownLine(box(), 6);
    const double text = strongestContrast(line.image, line.text, line.under);
    QVERIFY2(text >= 4.5, qPrintable(QString::number(text)));
    const double marked = Contrast::ratio(line.under, box()->palette().color(QPalette::Base));
    QVERIFY2(marked >= 1.1, qPrintable(QString::number(marked)));

    auto *gutter = box()->findChild<QWidget *>("lineNumberArea");
    QVERIFY(gutter->isVisible());
    const QImage numbers = gutter->grab().toImage();
    // The numbers 1 to 5, of strokes thick and thin.
    const QRect first = box()->cursorRect(QTextCursor(box()->document()->findBlockByNumber(0)));
    const QRect fifth = box()->cursorRect(QTextCursor(box()->document()->findBlockByNumber(4)));
    const QRect number(0, first.top(), numbers.width(), fifth.bottom() - first.top());
    const double shown = strongestContrast(numbers, number, ground(numbers, number));
    QVERIFY2(shown >= 4.5, qPrintable(QString::number(shown)));
}

void TestDarkPalette::tags_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<quint32>("colour"); // as the document keeps it
    QTest::newRow("any tag, navy") << QByteArray("<b>") << 0x800000u;
    QTest::newRow("comment, green") << QByteArray("<!-- c -->") << 0x15D524u;
    QTest::newRow("font, red") << QByteArray("<font>") << 0x0000FFu;
    QTest::newRow("link, yellow") << QByteArray("<a href=\"x\">") << 0x00E6E6u;
    QTest::newRow("image, purple") << QByteArray("<img src=\"y\">") << 0x400080u;
    QTest::newRow("table, magenta") << QByteArray("<table>") << 0xFF00FFu;
}

// On a light palette a tag shows the design's colour; on a dark one each
// kind stands out at least 3 to 1, beside the caret and on its line. The
// document keeps the design's colour.
void TestDarkPalette::tags()
{
    QFETCH(QByteArray, tag);
    QFETCH(quint32, colour);
    openIn(light_);
    TESSARIN_CHECKED(writeAll(path("tag.html"), tag + "\r\n"));
    driver_->chooseFile(path("tag.html"));
    QTest::mouseClick(form_->findChild<QPushButton *>("Command3"), Qt::LeftButton);
    QVERIFY(activate(form_.get()));
    QTest::mouseClick(form_->findChild<QPushButton *>("Check1"), Qt::LeftButton);
    QCOMPARE(box()->colorAt(0), colour);
    QVERIFY(box()->boldAt(0));
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    const ShownLine asDesigned = shownLine(box(), 0);
    const QRgb designed = ColourValue::toColor(colour).rgb();
    bool designedShown = false;
    for (int y = asDesigned.text.top(); y <= asDesigned.text.bottom(); ++y) {
        for (int x = asDesigned.text.left(); x <= asDesigned.text.right(); ++x)
            designedShown = designedShown || asDesigned.image.pixel(x, y) == designed;
    }
    QVERIFY(designedShown);

    QApplication::setPalette(darkPalette());
    for (const QKeyCombination caretTo : {Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Home}) {
        pressKey(box(), caretTo);
        const ShownLine line = shownLine(box(), 0);
        const double shown = strongestContrast(line.image, line.text, line.under);
        QVERIFY2(shown >= 3, qPrintable(QString::number(shown)));
    }
    QCOMPARE(box()->colorAt(0), colour);
}

void TestDarkPalette::wholeMarkup_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("line"); // one part of the markup, alone
    QTest::newRow("doctype") << "<!DOCTYPE html>" << 0;
    QTest::newRow("tag") << "<body>" << 0;
    QTest::newRow("attribute name") << "<p\nclass\n=x>" << 1;
    QTest::newRow("attribute value") << "<p class=\n\"x\"\n>" << 1;
    QTest::newRow("comment") << "<!-- c -->" << 0;
    QTest::newRow("reference") << "&amp;&#169;" << 0;
    QTest::newRow("style's text") << "<style>\np { color: red }\n</style>" << 1;
}

// «Вся разметка» is drawn in shades that stand out as text does, 4.5 to 1,
// beside the caret and on its line.
void TestDarkPalette::wholeMarkup()
{
    QFETCH(QString, page);
    QFETCH(int, line);
    openIn(darkPalette());
    box()->setText(page);
    TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Вся разметка")));
    QTest::mouseClick(form_->findChild<QPushButton *>("Check1"), Qt::LeftButton);
    QVERIFY(activate(form_.get()));
    const qint32 lineStart = qint32(box()->document()->findBlockByNumber(line).position());
    QTRY_VERIFY(box()->colorAt(lineStart) != 0);
    for (const QKeyCombination caretTo : {Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Home}) {
        pressKey(box(), caretTo);
        const ShownLine shown = shownLine(box(), line);
        const double contrast = strongestContrast(shown.image, shown.text, shown.under);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }
    TESSARIN_CHECKED(chooseColouring(*form_, QStringLiteral("Тэги по виду")));
}

// A match stays readable and marked.
void TestDarkPalette::searchMarks()
{
    openIn(darkPalette());
    form_->findChild<QAction *>("mnuReplace")->trigger();
    auto *replace = form_->findChild<QDialog *>("Replace");
    QVERIFY(becomesActive(replace));
    typeText(replace, "body");
    QTRY_VERIFY(!box()->extraSelections().isEmpty());
    const ShownLine line = shownLine(box(), 6); // "<body>"
    const int left = line.text.left() + box()->fontMetrics().horizontalAdvance("<");
    const QRect match(left, line.text.top() + 1, box()->fontMetrics().horizontalAdvance("body"),
                      line.text.height() - 2);
    const QColor mark = ground(line.image, match);
    const double text = strongestContrast(line.image, match, mark);
    QVERIFY2(text >= 4.5, qPrintable(QString::number(text)));
    QVERIFY(Contrast::ratio(mark, box()->palette().color(QPalette::Base)) >= 1.1);
    replace->close();
}

void TestDarkPalette::icons_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("palette, bold") << "Command6(5)";
    QTest::newRow("palette, list") << "Command6(11)";
    QTest::newRow("toolbar, find") << "Command4";
    QTest::newRow("toolbar, highlight") << "Check1";
}

// An icon stands out from its button at least 3 to 1.
void TestDarkPalette::icons()
{
    QFETCH(QString, button);
    openIn(darkPalette());
    auto *shown = form_->findChild<QPushButton *>(button);
    QVERIFY(shown->isVisible());
    const QImage image = shown->grab().toImage();
    QRect icon(QPoint(), shown->iconSize().boundedTo(shown->size()));
    icon.moveCenter(image.rect().center());
    // Beside the icon, within the border.
    const QColor face = ground(image, QRect(2, 3, std::max(icon.left() - 2, 1), image.height() - 6));
    QVERIFY(Contrast::ratio(face, darkPalette().color(QPalette::Button)) < 1.5);
    const double contrast = strongestContrast(image, icon, face);
    QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));
}

// The box's coloured captions are readable on a dark window.
void TestDarkPalette::aboutBox()
{
    openIn(darkPalette());
    QStringList faint;
    driver_->next<QDialog>([&faint](QDialog *dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (const char *name : {"Label1", "Label2", "Label3"}) {
            const QImage image = dialog->findChild<QLabel *>(name)->grab().toImage();
            const QRect inside = image.rect().adjusted(2, 2, -2, -2);
            const double contrast = strongestContrast(image, inside, ground(image, inside));
            if (contrast < 4.5)
                faint << QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast);
        }
        dialog->reject();
    });
    form_->findChild<QAction *>("mnuAbout")->trigger();
    QVERIFY(driver_->done());
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
}

TESSARIN_TEST_MAIN(TestDarkPalette)
#include "tst_darkpalette.moc"
