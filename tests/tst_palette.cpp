/*
 * Drives the main window's palette with simulated clicks and keys, then compares the edit box's
 * text, caret, selection, colouring and undo with expected HTML. Most tests build a ShownForm,
 * press a button through clickButton and compare the whole text with what around() predicts. Where
 * a press opens a dialog, its answer has to be handed to the ModalDriver before the click, because
 * the dialog is already closed when the click returns. The driver is replaced for each test row,
 * and the palette's lists and remembered dialog choices start anew with each form, so tests that
 * rely on remembered values make several presses on one form.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "core/palette/palettesnippets.h"
#include "dialogs/commondialog.h"
#include "dialogs/epcmdlg.h"
#include "editor/richtextbox.h"
#include "palette/palette.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window shown and active, with a small document: "ab", a line
// break, "cd", and the caret put at the start of the second line by keys.
struct ShownForm {
    // The form is shown and active before the text and caret are set, because the tests go on to
    // send it real key and mouse events and check the focus.
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setText(u"ab\r\ncd"_s);
        // The line break counts as two characters, so a and b are 0 and 1, \r\n is 2 and 3, and c
        // is at 4. The caret numbers in the tests below build on this 4.
        QVERIFY(placeCaret(box, 4));
    }
    // The whole text expected after something was inserted at the starting caret:
    // around("<b></b>") gives "ab\r\n<b></b>cd", and an empty string gives the starting text.
    QString around(const QString &inserted) const { return u"ab\r\n"_s + inserted + u"cd"_s; }

    // Has to stay declared before box: members are initialised in declaration order, and box is
    // taken from the finished form.
    Form1 form;
    RichTextBox *box = form.richTextBox();
};

// Clicks Command6(index) as the user would: first the tab of its panel.
void clickButton(Form1 &form, int index)
{
    // Buttons are looked up by object name, which also finds rows added at run time, such as 100
    // and 101. A failed check here returns from this helper and not from the test that called it,
    // so callers wrap the call in TESSARIN_CHECKED.
    auto *button = form.findChild<QPushButton *>(u"Command6(%1)"_s.arg(index));
    QVERIFY2(button, qPrintable(u"Command6(%1)"_s.arg(index)));
    // The button's parent tells which panel it is on, and Option1(k) is the tab that brings up
    // panel(k). The tab is clicked even if its panel is already in front.
    for (int k = 0; k < Form1::tabCount; ++k) {
        if (form.panel(k) == button->parentWidget())
            QTest::mouseClick(form.findChild<QPushButton *>(u"Option1(%1)"_s.arg(k)),
                              Qt::LeftButton);
    }
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the list with a click, moves down in it by keys and takes the entry
// with Enter, as the user does.
void chooseByKeys(QComboBox *list, int downPresses)
{
    // Both lists are on the general panel, so that panel has to be in front when this is called.
    QVERIFY(list->isVisible());
    QTest::mouseClick(list, Qt::LeftButton);
    // The popup is waited for, so that the keys reach the open list. The wait after Enter likewise
    // keeps the next click from landing while the popup is still up.
    QTRY_VERIFY(QApplication::activePopupWidget());
    // Movement starts from the current entry and stops at the last one: from "1", two presses
    // reach "3", and nine presses in a list of six end at "6".
    for (int k = 0; k < downPresses; ++k)
        pressKey(list, Qt::Key_Down);
    pressKey(list, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Sets up the answer for the next colour dialog and returns at once; call it before the click that
// opens the dialog.
void answerColour(ModalDriver &driver, const QColor &colour) // an invalid colour cancels
{
    if (!colour.isValid()) {
        driver.cancel<QColorDialog>();
        return;
    }
    // The colour is captured by value, since the handler runs after this function has returned and
    // its reference parameter may be gone.
    driver.next<QColorDialog>([colour](QColorDialog *dialog) {
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
}

// The path does not have to exist: pictureButton also passes the name of a file that was never
// created.
void answerFile(ModalDriver &driver, const QString &path) // an empty path cancels
{
    if (path.isEmpty())
        driver.cancelFileDialog();
    else
        driver.chooseFile(path);
}

// Cancels the font dialog, or picks Arial (or the look-alike that the font
// list offers for it) in its family list and confirms, telling the face.
void answerFont(ModalDriver &driver, QString *chosenFace)
{
    // A null pointer means cancel. Otherwise the pointer is kept for the handler and written to
    // when the dialog runs, so the string has to outlive the click that opens the dialog.
    if (!chosenFace) {
        driver.cancel<QFontDialog>();
        return;
    }
    driver.next<QFontDialog>([chosenFace](QFontDialog *dialog) {
        // The font dialog gives its lists no public accessor, so the family list is found as the
        // first QListView among its children. This depends on the order in which Qt creates them.
        auto *families = dialog->findChildren<QListView *>().at(0);
        // A machine without Arial may offer a substitute, so the registered substitutes are
        // accepted too. The caller gets the name actually found and uses it in the expected text.
        const QStringList arial = QStringList{u"Arial"_s} + QFont::substitutes(u"Arial"_s);
        for (int row = 0; row < families->model()->rowCount(); ++row) {
            const QModelIndex index = families->model()->index(row, 0);
            if (arial.contains(index.data().toString(), Qt::CaseInsensitive)) {
                // Setting the current index in the family list selects the font as a user's choice
                // would, so accept() then confirms that family.
                families->setCurrentIndex(index);
                *chosenFace = index.data().toString();
                dialog->accept();
                return;
            }
        }
        QFAIL("no Arial in the font list");
    });
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row, with init() and cleanup() around each run.
class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panelsAndButtons_data();
    void panelsAndButtons();
    void buttonLooks();
    void lists();
    void plainButtons_data();
    void plainButtons();
    void selectionBetweenTags_data();
    void selectionBetweenTags();
    void headingLevel_data();
    void headingLevel();
    void colourButton_data();
    void colourButton();
    void colourHex_data();
    void colourHex();
    void pictureButton();
    void fontButton();
    void addedRowsShareTheHandler();
    void closingStep_data();
    void closingStep();
    void undoRemovesThePress_data();
    void undoRemovesThePress();
    void redoColoursAsThePress();

private:
    // Holds the answers for the dialogs of the current row. It exists from init() to cleanup(), so
    // an answer cannot carry over to the next row.
    std::unique_ptr<ModalDriver> driver_;
};

void TestPalette::init()
{
    driver_ = std::make_unique<ModalDriver>();
}

void TestPalette::cleanup()
{
    // The exchange empties driver_ first, and the old driver is destroyed at the end of this
    // statement, once its report is in the local string. It is therefore gone even when the check
    // below fails and returns early.
    const QString deviations = std::exchange(driver_, nullptr)->deviations();
    QVERIFY2(deviations.isEmpty(), qPrintable(deviations));
}

// Gives the object names on a panel in their order on screen, which need not follow the indices:
// on panel 4, buttons 36 to 38 come between 33 and 34. Panel 6 has no row here.
void TestPalette::panelsAndButtons_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("leftToRight");
    const auto buttons = [](std::initializer_list<int> indices) {
        QStringList names;
        for (int i : indices)
            names << u"Command6(%1)"_s.arg(i);
        return names;
    };
    // Combo2, the font size list, comes right after the font button 0, and Combo1, the heading
    // level list, right after the heading button 19.
    QStringList general = buttons({0});
    general << u"Combo2"_s
            << buttons({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            << u"Combo1"_s;
    QTest::newRow("general") << 0 << general;
    QTest::newRow("special") << 1 << buttons({21, 22, 23, 24});
    QTest::newRow("effects") << 2 << buttons({25, 26});
    QTest::newRow("tables") << 3 << buttons({27, 28, 29});
    QTest::newRow("forms, 36 to 38 before 34") << 4 << buttons({30, 31, 32, 33, 36, 37, 38, 34, 35});
    QTest::newRow("properties") << 5 << buttons({20});
    QTest::newRow("templates") << 7 << (buttons({41, 42, 43, 44}) << u"templatesMore"_s);
}

void TestPalette::panelsAndButtons()
{
    QFETCH(int, panel);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QList<QWidget *> widgets;
    // Direct children are enough and leave out the inner widgets of the combo boxes, which would
    // otherwise appear among the names.
    for (QWidget *child : form.panel(panel)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A label for screen readers takes no room.
        if (!child->size().isEmpty())
            widgets << child;
    }
    // findChildren returns widgets in creation order, so they are sorted by their left edge to
    // compare what the user sees from left to right.
    std::sort(widgets.begin(), widgets.end(),
              [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList names;
    for (QWidget *widget : widgets) {
        names << widget->objectName();
        // A child's geometry is given in its parent's coordinates, so it can be compared directly
        // with the panel's own rect. A widget that sticks out on any side fails under its own
        // name.
        QVERIFY2(form.panel(panel)->rect().contains(widget->geometry()),
                 qPrintable(widget->objectName()));
    }
    QTEST(names, "leftToRight");
}

void TestPalette::buttonLooks()
{
    Form1 form;
    // These buttons show text. The others from 0 to 38 must have no text and an icon that fits
    // inside the button, so a button that changes from one kind to the other has to be moved in or
    // out of this list.
    const QList<int> captioned{0, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31};
    for (int i = 0; i <= 38; ++i) {
        const QString name = u"Command6(%1)"_s.arg(i);
        auto *button = form.findChild<QPushButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(name));
        QCOMPARE(button->font().family(), u"Comic Sans MS"_s);
        // The heading button 19 differs from the rest: 9 point bold, as in the two lists, where
        // the others are 12 point and not bold.
        QCOMPARE(button->font().pointSize(), i == 19 ? 9 : 12);
        QCOMPARE(button->font().bold(), i == 19);
        if (captioned.contains(i)) {
            QVERIFY2(!button->text().isEmpty(), qPrintable(name));
            continue;
        }
        QVERIFY2(button->text().isEmpty(), qPrintable(name));
        const QPixmap icon = button->icon().pixmap(button->iconSize());
        QVERIFY2(!icon.isNull(), qPrintable(name + u" has no icon"_s));
        QVERIFY(icon.width() <= button->width() && icon.height() <= button->height());
    }
    QCOMPARE(form.findChild<QPushButton *>(u"Command6(5)"_s)->toolTip(), u"Жирный"_s);
    QCOMPARE(form.findChild<QPushButton *>(u"Command6(19)"_s)->text(), u"H"_s);
}

void TestPalette::lists()
{
    Form1 form;
    const struct {
        QComboBox *list;
        const char *name;
        int items;
        QString toolTip;
    } expected[] = {
        {form.palette()->combo2(), "Combo2", 7, u"Размер шрифта"_s},
        {form.palette()->combo1(), "Combo1", 6, u"Величина заголовка"_s},
    };
    for (const auto &e : expected) {
        QCOMPARE(e.list->objectName(), QLatin1String(e.name));
        QVERIFY(!e.list->isEditable());
        QCOMPARE(e.list->count(), e.items);
        for (int k = 0; k < e.items; ++k)
            QCOMPARE(e.list->itemText(k), QString::number(k + 1));
        // Other tests count on this starting entry: an untouched form gives <H1> for a heading and
        // size="1" for a font.
        QCOMPARE(e.list->currentText(), u"1"_s);
        QCOMPARE(e.list->toolTip(), e.toolTip);
        QCOMPARE(e.list->font().pointSize(), 9);
        QVERIFY(e.list->font().bold());
    }
}

// Buttons whose text is fixed. The caret ends up behind the whole snippet, so its column is 4 plus
// the snippet's length, with \r\n counted as two: <b></b> has 7 characters and gives 11, <br>\r\n
// has 6 and gives 10. Buttons 0, 19, 20 and 22 depend on a list or a dialog and have tests of
// their own.
void TestPalette::plainButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<int>("caret");
    QTest::newRow("1 align centre") << 1 << u"<div align=\"center\"></div>"_s << 30;
    QTest::newRow("2 align left") << 2 << u"<div align=\"left\"></div>"_s << 28;
    QTest::newRow("3 align right") << 3 << u"<div align=\"right\"></div>"_s << 29;
    QTest::newRow("4 justify") << 4 << u"<div style=\"text-align:justify;\"></div>"_s << 43;
    QTest::newRow("5 bold, caret after </b>") << 5 << u"<b></b>"_s << 11;
    QTest::newRow("6 italic") << 6 << u"<i></i>"_s << 11;
    QTest::newRow("7 underline") << 7 << u"<u></u>"_s << 11;
    QTest::newRow("8 struck through") << 8 << u"<s></s>"_s << 11;
    QTest::newRow("9 paragraph") << 9 << u"<p class=\"text\"></p>"_s << 24;
    QTest::newRow("10 line break, caret on the new line") << 10 << u"<br>\r\n"_s << 10;
    QTest::newRow("11 unordered list") << 11 << u"<ul></ul>"_s << 13;
    QTest::newRow("12 ordered list") << 12 << u"<ol type=\"1\"></ol>"_s << 22;
    QTest::newRow("13 square item") << 13 << u"<li type=square></li>"_s << 25;
    QTest::newRow("14 item") << 14 << u"<li></li>"_s << 13;
    QTest::newRow("15 small") << 15 << u"<small></small>"_s << 19;
    QTest::newRow("16 big") << 16 << u"<big></big>"_s << 15;
    QTest::newRow("17 sub") << 17 << u"<sub></sub>"_s << 15;
    QTest::newRow("18 sup") << 18 << u"<sup></sup>"_s << 15;
    QTest::newRow("21 link") << 21 << u"<a href=\"http://\">Название</a>"_s << 34;
    QTest::newRow("23 space") << 23 << u"&nbsp;"_s << 10;
    QTest::newRow("24 rule") << 24 << u"<hr>"_s << 8;
    QTest::newRow("25 marquee") << 25 << u"<marquee></marquee>"_s << 23;
    // The block has 314 characters, counting both characters of its 14 line breaks, so the caret
    // is expected at 4 + 314 = 318. Any change to the text, even a blank, moves this number.
    QTest::newRow("26 scroll-bar block, caret after </style>")
        << 26
        << u"<style>\r\n"
           "<!--\r\n"
           "body\r\n"
           "{\r\n"
           "background-color: {T_BODY_BGCOLOR};\r\n"
           "scrollbar-face-color:#CBCA03;\r\n"
           "scrollbar-shadow-color:#000000;\r\n"
           "scrollbar-highlight-color:#000000;\r\n"
           "scrollbar-3dlight-color: #000000;\r\n"
           "scrollbar-darkshadow-color: #000000;\r\n"
           "scrollbar-track-color:#000000;\r\n"
           "scrollbar-arrow-color:#000000;\r\n"
           "}\r\n"
           "-->\r\n"
           "</style>"_s
        << 318;
    QTest::newRow("27 table") << 27 << u"<table border=\"1\">\r\n</table>"_s << 32;
    QTest::newRow("28 row") << 28 << u"<tr></tr>"_s << 13;
    QTest::newRow("29 cell") << 29 << u"<td></td>"_s << 13;
    QTest::newRow("30 mail form, empty line before </FORM>")
        << 30
        << u"<FORM ACTION=\"mailto:name@example.com?subject=привет\" Name=\"\" "
           "enctype=\"text/plain\" method=\"post\">\r\n\r\n</FORM>"_s
        << 112;
    QTest::newRow("31 input") << 31 << u"<INPUT TYPE=\"\" SIZE=\"\" NAME=\"\" VALUE=\"\">"_s << 44;
    QTest::newRow("32 text area")
        << 32 << u"<textarea name=\"\" cols=\"\" rows=\"\" wrap=\"virtual\"></textarea>"_s << 64;
    QTest::newRow("33 radio, trailing blank")
        << 33 << u"<input type=\"radio\" name=\"\" value=\"\" checked> "_s << 50;
    QTest::newRow("34 select") << 34 << u"<SELECT NAME=\"\">\r\n\r\n</SELECT>"_s << 33;
    QTest::newRow("35 option") << 35 << u"<option>"_s << 12;
    QTest::newRow("36 password") << 36 << u"<input type=\"password\" name=\"\" width=\"\">"_s << 44;
    QTest::newRow("37 reset") << 37 << u"<input type=\"reset\" value=\"\">"_s << 33;
    QTest::newRow("38 submit") << 38 << u"<input type=\"submit\" value=\"\">"_s << 34;
}

// Presses with nothing selected: the snippet goes in at the caret, the text on both sides stays,
// and the focus returns to the edit box so that typing can go on.
void TestPalette::plainButtons()
{
    QFETCH(int, index);
    QFETCH(QString, snippet);
    ShownForm shown;
    TESSARIN_CHECKED(clickButton(shown.form, index));
    QCOMPARE(shown.box->text(), shown.around(snippet));
    QTEST(shown.box->selStart(), "caret");
    QCOMPARE(shown.box->selLength(), 0);
    QVERIFY(shown.box->hasFocus());
}

// The selectedFrom column is start plus the length of the opening tag. For the bold row that is 5
// + 3 = 8, and the five letters stay selected. Snippets without a closing tag go before the
// selection and leave a bare caret between the two, as with <hr> at 5 + 4 = 9.
void TestPalette::selectionBetweenTags_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selectedFrom");
    QTest::addColumn<int>("selected");
    QTest::newRow("bold around a word") << 5 << u"одно слово"_s << 5 << 5 << false
                                        << u"одно <b>слово</b>"_s << 8 << 5;
    QTest::newRow("bold, highlighting on") << 5 << u"одно слово"_s << 5 << 5 << true
                                           << u"одно <b>слово</b>"_s << 8 << 5;
    QTest::newRow("link: the selection in place of its name")
        << 21 << u"одно слово"_s << 0 << 4 << false << u"<a href=\"http://\">одно</a> слово"_s
        << 18 << 4;
    QTest::newRow("heading of the chosen level")
        << 19 << u"одно слово"_s << 5 << 5 << false << u"одно <H1>слово</H1>"_s << 9 << 5;
    // Without a selection this button puts a line break between its tags; with one, the selected
    // text takes the place of that break. The selection length of 6 includes the two characters of
    // its own line break.
    QTest::newRow("table around two lines")
        << 27 << u"ab\r\ncd"_s << 0 << 6 << true << u"<table border=\"1\">ab\r\ncd</table>"_s << 18
        << 6;
    QTest::newRow("lone tag goes before") << 24 << u"одно слово"_s << 5 << 5 << false
                                          << u"одно <hr>слово"_s << 9 << 0;
    QTest::newRow("line break goes before") << 10 << u"одно слово"_s << 5 << 5 << false
                                            << u"одно <br>\r\nслово"_s << 11 << 0;
    QTest::newRow("no selection") << 5 << u"одно слово"_s << 5 << 0 << true
                                  << u"одно <b></b>слово"_s << 12 << 0;
}

// With text selected, a button of an empty element puts the selection
// between its tags and keeps it selected; one undo takes it all back.
void TestPalette::selectionBetweenTags()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, highlight);
    ShownForm shown;
    // The check box turns highlighting on. It is clicked before the text is set, so the button
    // press below already runs with highlighting.
    if (highlight)
        QTest::mouseClick(shown.form.findChild<QPushButton *>(u"Check1"_s), Qt::LeftButton);
    shown.box->setText(text);
    QVERIFY(placeCaret(shown.box, start, length));
    TESSARIN_CHECKED(clickButton(shown.form, index));
    QTEST(shown.box->text(), "expected");
    QTEST(shown.box->selStart(), "selectedFrom");
    QTEST(shown.box->selLength(), "selected");
    // After the press, position start holds the first character of the inserted tag, which is bold
    // just when highlighting is on.
    QCOMPARE(shown.box->boldAt(start), highlight);
    QVERIFY(shown.box->hasFocus());
    pressKey(&shown.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown.box->text(), text);
}

// The levels follow from "1" as the starting entry: two steps down give H3, and nine steps run
// into the end of the list at H6.
void TestPalette::headingLevel_data()
{
    QTest::addColumn<int>("downPresses");
    QTest::addColumn<QString>("snippet");
    QTest::newRow("right after start-up") << 0 << u"<H1></H1>"_s;
    QTest::newRow("level 3 chosen") << 2 << u"<H3></H3>"_s;
    QTest::newRow("level 6 chosen, list ends there") << 9 << u"<H6></H6>"_s;
}

void TestPalette::headingLevel()
{
    QFETCH(int, downPresses);
    QFETCH(QString, snippet);
    ShownForm shown;
    // With zero presses the list is not opened at all, so that row checks the level a user gets
    // without ever touching it.
    if (downPresses > 0)
        TESSARIN_CHECKED(chooseByKeys(shown.form.palette()->combo1(), downPresses));
    TESSARIN_CHECKED(clickButton(shown.form, 19));
    QCOMPARE(shown.box->text(), shown.around(snippet));
}

// Each row lists the answers to successive presses on one form. A cancelled dialog still inserts a
// colour: the one last confirmed, or 000000 before any was.
void TestPalette::colourButton_data()
{
    QTest::addColumn<QList<QColor>>("answers"); // an invalid colour cancels
    QTest::addColumn<QStringList>("inserted");
    const QColor cancel;
    QTest::newRow("cancel before any choice") << QList<QColor>{cancel}
                                              << QStringList{u"color=\"000000\""_s};
    QTest::newRow("pure red") << QList<QColor>{Qt::red} << QStringList{u"color=\"FF0000\""_s};
    QTest::newRow("pure blue") << QList<QColor>{Qt::blue} << QStringList{u"color=\"0000FF\""_s};
    QTest::newRow("cancel keeps the last choice")
        << QList<QColor>{QColor(0x12, 0xAB, 0x0F), cancel}
        << QStringList{u"color=\"12AB0F\""_s, u"color=\"12AB0F\""_s};
}

void TestPalette::colourButton()
{
    QFETCH(QList<QColor>, answers);
    QFETCH(QStringList, inserted);
    ShownForm shown;
    for (const QColor &answer : answers) {
        answerColour(*driver_, answer);
        TESSARIN_CHECKED(clickButton(shown.form, 20));
    }
    // Each press leaves the caret behind its own text, so the results of several presses stand
    // side by side without a separator.
    QCOMPARE(shown.box->text(), shown.around(inserted.join(QString())));
    // The offscreen platform leaves no window active after a dialog; the
    // surface is the one that gets the focus when the main window is again.
    QCOMPARE(shown.form.focusWidget(), shown.box);
}

// The number keeps red in its lowest byte and blue in its third, while the text has red first. So
// 0x0A0B01 has red 01, green 0B and blue 0A, and becomes 010B0A, with each byte padded to two
// capital digits.
void TestPalette::colourHex_data()
{
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QString>("snippet");
    QTest::newRow("black") << 0u << u"color=\"000000\""_s;
    QTest::newRow("red is the low byte") << 0x0000FFu << u"color=\"FF0000\""_s;
    QTest::newRow("blue is the third byte") << 0xFF0000u << u"color=\"0000FF\""_s;
    QTest::newRow("leading zeros, capitals") << 0x0A0B01u << u"color=\"010B0A\""_s;
}

// Calls the conversion directly, without a window or a dialog.
void TestPalette::colourHex()
{
    QFETCH(quint32, bgr);
    QTEST(PaletteSnippets::colour(bgr), "snippet");
}

void TestPalette::pictureButton()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder name has a blank and Cyrillic letters, and the path is expected in the src
    // attribute exactly as it was chosen.
    QVERIFY(QDir(dir.path()).mkdir(u"Мои рисунки"_s));
    const QString cat = dir.filePath(u"Мои рисунки/кот.gif"_s);
    QFile file(cat);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // A picture to be copied there later: its name is taken as it is typed.
    const QString later = dir.filePath(u"Мои рисунки/потом.jpg"_s);

    ShownForm shown;
    // The order matters, since all presses go to one form: a cancel before any choice gives an
    // empty src, while the later cancel repeats the picture chosen just before it.
    const struct {
        QString answer; // empty cancels
        QString snippet;
    } presses[] = {
        {QString(), u"<img src=\"\">"_s},
        {cat, u"<img src=\""_s + cat + u"\">"_s},
        {QString(), u"<img src=\""_s + cat + u"\">"_s},
        {later, u"<img src=\""_s + later + u"\">"_s},
    };
    // Grows with each press, because the box keeps the earlier snippets and the whole text is
    // compared each time.
    QString expected;
    for (const auto &press : presses) {
        answerFile(*driver_, press.answer);
        TESSARIN_CHECKED(clickButton(shown.form, 22));
        expected += press.snippet;
        QCOMPARE(shown.box->text(), shown.around(expected));
    }
    QCOMPARE(shown.form.commonDialog2()->Filter,
             u"Графические файлы(*.bmp,*.gif,*.jpg)|*.jpg;*.bmp;*.gif"_s);
}

// The tag joins two sources: the size comes from the Combo2 list and the face from the dialog.
// Cancelling the dialog still inserts a tag, with the face last confirmed or an empty one.
void TestPalette::fontButton()
{
    ShownForm shown;
    // Cancelled before any font was confirmed, the size list at its start.
    answerFont(*driver_, nullptr);
    TESSARIN_CHECKED(clickButton(shown.form, 0));
    QString expected = u"<font size=\"1\" face=\"\"></font>"_s;
    QCOMPARE(shown.box->text(), shown.around(expected));
    QCOMPARE(shown.form.focusWidget(), shown.box);

    QVERIFY(activate(&shown.form)); // the dialog gone, as the window manager does
    TESSARIN_CHECKED(chooseByKeys(shown.form.palette()->combo2(), 2));
    QString face;
    answerFont(*driver_, &face);
    TESSARIN_CHECKED(clickButton(shown.form, 0));
    // Built after the click on purpose: face is filled in while the dialog runs and is still empty
    // before that.
    const QString arial = u"<font size=\"3\" face=\""_s + face + u"\"></font>"_s;
    expected += arial;
    QCOMPARE(shown.box->text(), shown.around(expected));

    // A later cancel keeps the face last confirmed.
    answerFont(*driver_, nullptr);
    TESSARIN_CHECKED(clickButton(shown.form, 0));
    expected += arial;
    QCOMPARE(shown.box->text(), shown.around(expected));
}

// A button added at run time must behave like the built-in ones: found by its index, placed on the
// requested panel, given the same font size and handled by the same press code.
void TestPalette::addedRowsShareTheHandler()
{
    ShownForm shown;
    int builds = 0;
    // The first two values of the row are the button's index and its panel. The builder returns
    // the text in pieces, which the press joins in order.
    shown.form.palette()->addRows({{100, 7, 8880, 1215, u"Три"_s, {}, u"Три куска"_s,
                                    PieceBuilder([&builds](const PressContext &press) {
                                        ++builds;
                                        return QStringList{u"A"_s, press.fontSize.currentText() + u"B\r\n"_s,
                                                           u"C"_s};
                                    })}});
    QPushButton *added = shown.form.palette()->button(100);
    QVERIFY(added);
    QCOMPARE(added->parentWidget(), shown.form.panel(7));
    QCOMPARE(added->font().pointSize(), 12);
    TESSARIN_CHECKED(clickButton(shown.form, 100));
    // The builder must run exactly once per press, since it may have effects of its own, such as
    // the counter here.
    QCOMPARE(builds, 1);
    // The builder read the font size list, which shows its first entry.
    QCOMPARE(shown.box->text(), shown.around(u"A1B\r\nC"_s));
    // The pieces join to "A1B\r\nC", six characters, so the caret ends at 4 + 6 = 10.
    QCOMPARE(shown.box->selStart(), 10);
    QVERIFY(shown.box->hasFocus());
    // All pieces of one press are one undoable step.
    pressKey(&shown.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown.box->text(), shown.around(QString()));
}

void TestPalette::closingStep_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("asks"); // opens a dialog, which is cancelled
    QTest::addColumn<QString>("inserted");
    QTest::newRow("bold") << 5 << false << u"<b></b>"_s;
    QTest::newRow("colour dialog cancelled") << 20 << true << u"color=\"000000\""_s;
    QTest::newRow("an added row's builder gives up") << 101 << false << QString();
    QTest::newRow("the font dialog raises its cancel error") << 0 << true << QString();
}

// Whatever a press does, insert text, have its dialog cancelled or give up without inserting, it
// must end the same way: the whole text is coloured and the edit box has the focus. The text set
// beforehand is uncoloured, so its colour afterwards shows that this last step ran.
void TestPalette::closingStep()
{
    QFETCH(int, index);
    QFETCH(bool, asks);
    QFETCH(QString, inserted);
    ShownForm shown;
    QTest::mouseClick(shown.form.findChild<QPushButton *>(u"Check1"_s), Qt::LeftButton);
    QVERIFY(shown.form.html);
    const QString before = u"<i>x</i>\r\n"_s;
    shown.box->setText(before); // uncoloured
    pressKey(&shown.form, Qt::CTRL | Qt::Key_End);
    QCOMPARE(shown.box->selStart(), before.size());
    // The builder returns nullopt, which stands for giving up: nothing is inserted, but the rest
    // of the press still has to run.
    shown.form.palette()->addRows({{101, 7, 10200, 1215, u"Сбой"_s, {}, u"Сбой"_s,
                                    PieceBuilder([](const PressContext &) -> std::optional<QStringList> {
                                        return std::nullopt;
                                    })}});
    // With this flag a cancelled font dialog ends the press without inserting anything, whereas in
    // fontButton, where it is not set, a cancel still inserts a tag. The colour row inserts its
    // text despite the flag.
    shown.form.epCmDlg1()->setCancelError(true);
    if (asks)
        driver_->cancel();
    TESSARIN_CHECKED(clickButton(shown.form, index));

    QCOMPARE(shown.box->text(), before + inserted);
    // Colours are numbers with blue in the third byte, so 0x800000 is dark blue.
    const quint32 navy = 0x800000;
    QCOMPARE(shown.box->colorAt(0), navy);
    QVERIFY(shown.box->boldAt(0));
    // Just the bold row inserts a tag, so it alone can check the colour of new text. The new text
    // starts at before.size(), where the caret was.
    if (inserted.startsWith(u'<')) {
        QCOMPARE(shown.box->colorAt(before.size()), navy);
        QVERIFY(shown.box->boldAt(before.size()));
    }
    QCOMPARE(shown.form.focusWidget(), shown.box);

    // The next press works as usual.
    QVERIFY(activate(&shown.form));
    // This button is on another panel, so the press also shows that the tabs still work after a
    // cancelled or abandoned one.
    TESSARIN_CHECKED(clickButton(shown.form, 28));
    QCOMPARE(shown.box->text(), before + inserted + u"<tr></tr>"_s);
    QVERIFY(shown.box->hasFocus());
}

void TestPalette::undoRemovesThePress_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("bold") << 5;
    QTest::newRow("scroll-bar block of fifteen lines") << 26;
}

// Typing and the press are separate undo steps: a single undo removes the whole snippet, even one
// of many lines, and leaves the typed word. The caret returns to the end of that word, 4 + 5 = 9.
void TestPalette::undoRemovesThePress()
{
    QFETCH(int, index);
    ShownForm shown;
    typeText(&shown.form, u"typed"_s);
    const QString typed = shown.box->text();
    TESSARIN_CHECKED(clickButton(shown.form, index));
    QVERIFY(shown.box->text() != typed);
    pressKey(&shown.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown.box->text(), typed);
    QCOMPARE(shown.box->selStart(), 9);
}

// Redone, a press is coloured as it was after the press itself.
void TestPalette::redoColoursAsThePress()
{
    ShownForm shown;
    QTest::mouseClick(shown.form.findChild<QPushButton *>(u"Check1"_s), Qt::LeftButton);
    TESSARIN_CHECKED(clickButton(shown.form, 5));
    QCOMPARE(shown.box->text(), shown.around(u"<b></b>"_s));
    pressKey(&shown.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown.box->text(), shown.around({}));
    pressKey(&shown.form, Qt::CTRL | Qt::Key_Y);
    QCOMPARE(shown.box->text(), shown.around(u"<b></b>"_s));
    // The tags <b></b> fill positions 4 to 10. Position 11 is the c that followed the caret, and
    // it must keep the plain colour 0, so the colouring may not run past the last tag.
    for (qint32 i = 4; i < 11; ++i) {
        QCOMPARE(shown.box->colorAt(i), 0x800000u);
        QVERIFY(shown.box->boldAt(i));
    }
    QCOMPARE(shown.box->colorAt(11), 0u);
}

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp and
// not in a header.
TESSARIN_TEST_MAIN(TestPalette)
#include "tst_palette.moc"
