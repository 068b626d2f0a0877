/*
 * Tests the table wizard at two levels: generateTable(), which turns six typed strings into pieces
 * of HTML or an error, and the frmMaster3 dialog that feeds it from the menu. opening() and row()
 * build the expected HTML by hand, so the rounding in the generator is checked against written-out
 * numbers. Numbers are read by the default locale, which is therefore set before the first test
 * and restored by the one test that changes it. The dialog is modal, so its checks run in
 * functions handed to ModalDriver.
 */
#include "app/form1.h"
#include "core/wizards/tablegenerator.h"
#include "editor/richtextbox.h"
#include "wizards/frmmaster3.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Border, alignment and width are put in as typed, without conversion, so "wide" or an empty
// string can be expected here too.
QString opening(const QString &border, const QString &align, const QString &width)
{
    return "<table border=\"" + border + "\" align=\"" + align + "\" width=\"" + width + "%\" >\r\n";
}

// Takes the shares already worked out and rounded, not the table's full height and width.
QString row(const QString &height, int cells, const QString &width)
{
    const QString cell = "<td width=\"" + width + "%\" >&nbsp;</td>\r\n";
    return "<tr height=\"" + height + "%\">\r\n" + cell.repeated(cells) + "</tr>\r\n";
}

// The names are the dialog's object names. findChild() gives null for an unknown one and the
// callers use the result directly, so a control renamed there has to be renamed here.
QLineEdit *edit(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(name);
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(name);
}

QAction *tableAction(Form1 &form)
{
    return form.findChild<QAction *>("mnuTable");
}

// Marks rows of generation_data() that expect a table; the other rows hold a TableField as an int
// in that column.
constexpr int noError = -1;

} // namespace

class TestTableWizard : public QObject
{
    Q_OBJECT
private slots:
    // The rows use a decimal point, as in "2.5", which a system locale with a decimal comma would
    // not read.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void generation_data();
    void generation();
    void workedExampleIsTwelvePieces();
    void commaDecimalLocale();
    void insertFromMenu();
    void invalidFieldKeepsTheDialog_data();
    void invalidFieldKeepsTheDialog();
    void cancelThenReopenShowsDefaults();
};

void TestTableWizard::generation_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("errorField");
    QTest::addColumn<double>("maxCount");
    QTest::addColumn<QString>("expected");
    const int rows = int(TableField::Rows);
    const int columns = int(TableField::Columns);
    const int height = int(TableField::Height);
    const int width = int(TableField::Width);

    // Height 50 over 2 rows is 25; width 100 over 3 columns is 33.3, cut to 33.
    QTest::newRow("worked example")
        << "2" << "3" << "center" << "1" << "50" << "100" << noError << 0.0
        << opening("1", "center", "100") + row("25", 3, "33").repeated(2) + "</table>";
    // With no rows to make, columns and height are not read, so "x" in them is no error.
    QTest::newRow("rows 0 converts nothing else")
        << "0" << "x" << "center" << "" << "x" << "" << noError << 0.0
        << opening("", "center", "") + "</table>";
    QTest::newRow("negative rows") << "-3" << "" << "left" << "2" << "" << "" << noError << 0.0
                                   << opening("2", "left", "") + "</table>";
    // Without cells there is no width to share out, so "wide" passes and lands in the opening tag.
    // Height is still shared: 100 over 3 gives 33.
    QTest::newRow("rows 3, columns 0: no cells, width not read")
        << "3" << "0" << "center" << "1" << "100" << "wide" << noError << 0.0
        << opening("1", "center", "wide") + row("33", 0, "").repeated(3) + "</table>";
    QTest::newRow("100 over 3")
        << "3" << "3" << "center" << "1" << "100" << "100" << noError << 0.0
        << opening("1", "center", "100") + row("33", 3, "33").repeated(3) + "</table>";
    QTest::newRow("cells share the table's width")
        << "1" << "2" << "center" << "0" << "10" << "50" << noError << 0.0
        << opening("0", "center", "50") + row("10", 2, "25") + "</table>";
    QTest::newRow("alignment typed by hand")
        << "1" << "1" << "justify" << "1" << "50" << "80" << noError << 0.0
        << opening("1", "justify", "80") + row("50", 1, "80") + "</table>";
    // Rounding goes down, not towards zero: -50 over 3 is -16.7 and becomes -17, and -1 over 2
    // becomes -1.
    QTest::newRow("negative share rounds down")
        << "3" << "2" << "center" << "1" << "-50" << "-1" << noError << 0.0
        << opening("1", "center", "-1") + row("-17", 2, "-1").repeated(3) + "</table>";
    // The counts are cut to 2 rows and 1 cell, but the shares divide by the typed numbers: 50 /
    // 2.5 and 30 / 1.5 both give 20.
    QTest::newRow("fractional count makes whole rows, shares use it")
        << "2.5" << "1.5" << "center" << "1" << "50" << "30" << noError << 0.0
        << opening("1", "center", "30") + row("20", 1, "20").repeated(2) + "</table>";
    // Blanks are ignored in reading a number but kept where the text is copied, so the opening tag
    // still has " 60".
    QTest::newRow("blanks around numbers")
        << " 1 " << "\t2 " << "center" << "1" << " 40 " << " 60" << noError << 0.0
        << opening("1", "center", " 60") + row("40", 2, "30") + "</table>";

    QTest::newRow("all fields as they open: rows empty")
        << "" << "" << "center" << "" << "" << "" << rows << 0.0 << QString();
    QTest::newRow("rows not a number")
        << "два" << "2" << "center" << "1" << "50" << "100" << rows << 0.0 << QString();
    QTest::newRow("height not a number")
        << "2" << "2" << "center" << "1" << "50%" << "100" << height << 0.0 << QString();
    QTest::newRow("columns empty") << "2" << "" << "center" << "1" << "50" << "100" << columns
                                   << 0.0 << QString();
    QTest::newRow("width empty with a cell")
        << "2" << "1" << "center" << "1" << "50" << "" << width << 0.0 << QString();
    // Columns and height are both bad; the one reported shows the order in which the fields are
    // read.
    QTest::newRow("height checked before columns")
        << "1" << "x" << "center" << "1" << "" << "" << height << 0.0 << QString();
    // A reader of numbers may accept "inf", but no share can be worked out from it.
    QTest::newRow("infinity is not a number")
        << "1" << "1" << "center" << "1" << "inf" << "100" << height << 0.0 << QString();
    // The limit itself is allowed: 1000 rows share a height of 1000, 1 each. With no columns, the
    // empty width is not read.
    QTest::newRow("most rows") << "1000" << "0" << "center" << "1" << "1000" << "" << noError
                               << 0.0 << opening("1", "center", "") + row("1", 0, "").repeated(1000)
            + "</table>";
    // The number is compared before it is cut to whole rows, so 1000.5 is over the limit although
    // it would make 1000 rows.
    QTest::newRow("too many rows")
        << "1000.5" << "1" << "center" << "1" << "50" << "100" << rows << 1000.0 << QString();
    // The exponent form is read as a number, so the error is the limit of 100 and not "not a
    // number".
    QTest::newRow("too many columns")
        << "1" << "1e6" << "center" << "1" << "50" << "100" << columns << 100.0 << QString();
}

void TestTableWizard::generation()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(QString, align);
    QFETCH(QString, border);
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(int, errorField);
    const TableGeneration table = generateTable({rows, columns, align, border, height, width});
    // Checked first, so that an unexpected error or a missing one is not hidden by the branch
    // below.
    QCOMPARE(table.error.has_value(), errorField != noError);
    if (table.error) {
        QCOMPARE(int(table.error->field), errorField);
        // Zero in this column means that the field was not a number; otherwise it is the limit
        // that was passed.
        QTEST(table.error->maxCount, "maxCount");
        // An error comes with no pieces at all, not with the part made before the bad field.
        QVERIFY(table.pieces.isEmpty());
        return;
    }
    QTEST(table.pieces.join(QString()), "expected");
}

// The joined text cannot show where the pieces divide, so that is checked here: one opening, two
// rows of five pieces (start, three cells, end) and one closing make 12.
void TestTableWizard::workedExampleIsTwelvePieces()
{
    const TableGeneration table = generateTable({"2", "3", "center", "1", "50", "100"});
    QCOMPARE(table.pieces.size(), 12);
    QCOMPARE(table.pieces.first(), opening("1", "center", "100"));
    QCOMPARE(table.pieces.at(1), QString("<tr height=\"25%\">\r\n"));
    QCOMPARE(table.pieces.at(2), QString("<td width=\"33%\" >&nbsp;</td>\r\n"));
    QCOMPARE(table.pieces.at(5), QString("</tr>\r\n"));
    QCOMPARE(table.pieces.last(), QString("</table>"));
}

void TestTableWizard::commaDecimalLocale()
{
    // The guard stores the locale before it is changed and puts it back even when a failed check
    // returns early; otherwise later tests would read numbers with a comma.
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // 2,5 rows make two rows, each of 50 / 2,5 = 20, and 100,0 over 2 columns gives 50. The width
    // keeps its comma in the opening tag.
    const TableGeneration table = generateTable({" 2,5 ", "2", "center", "1", "50", "100,0"});
    QVERIFY(!table.error);
    QCOMPARE(table.pieces.join(QString()),
             opening("1", "center", "100,0") + row("20", 2, "50").repeated(2) + "</table>");
    // The decimal point is refused in this locale; there is no falling back to it.
    const TableGeneration dotted = generateTable({"2.5", "2", "center", "1", "50", "100"});
    QVERIFY(dotted.error);
    QCOMPARE(dotted.error->field, TableField::Rows);
}

void TestTableWizard::insertFromMenu()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    RichTextBox *box = form.richTextBox();
    const QString before = box->text();
    ModalDriver driver;
    // Triggering the action does not return while the dialog is open, so the work on it is passed
    // in as a function. A failed check inside leaves that function, not the test.
    QVERIFY(driver.drive<frmMaster3>(tableAction(form), [&](frmMaster3 *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Мастер создания таблиц"));
        // Equal minimum and maximum sizes mean that the dialog cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        auto *align = dialog->findChild<QComboBox *>("Combo1");
        QVERIFY(align->isEditable());
        QCOMPARE(align->currentText(), QString("center"));
        // Text1 to Text5 are rows, columns, border, height and width; the alignment comes from
        // Combo1.
        edit(dialog, "Text1")->setText("2");
        edit(dialog, "Text2")->setText("3");
        align->setCurrentText("right");
        edit(dialog, "Text3")->setText("1");
        edit(dialog, "Text4")->setText("50");
        edit(dialog, "Text5")->setText("100");
        button(dialog, "Command1")->click();
        QVERIFY(!dialog->isVisible());
    }));
    const QString table = opening("1", "right", "100") + row("25", 3, "33").repeated(2) + "</table>";
    // The table goes in at offset 153, where the text of a new window is split, with nothing
    // replaced.
    QCOMPARE(box->text(), before.left(153) + table + before.mid(153));
    // The cursor ends right after the table, its offset counting each "\r\n" as two characters.
    QCOMPARE(box->selStart(), 153 + table.size());
    // One undo takes out the whole table, although it was generated in twelve pieces.
    box->undo();
    QCOMPARE(box->text(), before);
}

void TestTableWizard::invalidFieldKeepsTheDialog_data()
{
    // One field is bad in each row, so the message and the focus can come from that field alone.
    // The third is the border, which is not checked as a number.
    QTest::addColumn<QStringList>("fields"); // Text1 .. Text5
    QTest::addColumn<QString>("badField");
    QTest::addColumn<QString>("message");
    QTest::newRow("rows empty") << QStringList{"", "3", "1", "50", "100"} << "Text1"
                                << "В поле \"Количество строк\" должно быть число.";
    QTest::newRow("columns not a number") << QStringList{"2", "три", "1", "50", "100"} << "Text2"
                                          << "В поле \"Количество колонок\" должно быть число.";
    QTest::newRow("height not a number")
        << QStringList{"2", "3", "1", "5o", "100"} << "Text4"
        << "В поле \"Высота таблицы (например 50 -значит 50%)\" должно быть число.";
    QTest::newRow("width empty")
        << QStringList{"2", "3", "1", "50", ""} << "Text5"
        << "В поле \"Длина таблицы (например 100- значит 100%)\" должно быть число.";
    // The count is a number but over the limit, so the message names the limit.
    QTest::newRow("too many columns")
        << QStringList{"2", "101", "1", "50", "100"} << "Text2"
        << "В поле \"Количество колонок\" должно быть число не больше 100.";
}

void TestTableWizard::invalidFieldKeepsTheDialog()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, badField);
    QFETCH(QString, message);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = form.richTextBox()->text();
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster3>(tableAction(form), [&](frmMaster3 *dialog) {
        const char *names[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
        for (int i = 0; i < 5; ++i)
            edit(dialog, names[i])->setText(fields.at(i));
        // Set up before the click, which does not return until the message box has been answered.
        driver.answer(QMessageBox::Ok);
        // Clicked, the button takes the focus; the program gives it to the bad field.
        QTest::mouseClick(button(dialog, "Command1"), Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.at(0).text, message);
        QVERIFY(dialog->isVisible());
        // focusWidget() tells which control has the focus within the dialog, even if the dialog is
        // not the active window.
        QCOMPARE(dialog->focusWidget(), edit(dialog, badField.toLatin1()));
        // The typed values must survive the error, so that the user corrects one field instead of
        // filling in five.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(edit(dialog, names[i])->text(), fields.at(i));
        QCOMPARE(form.richTextBox()->text(), before);
    }));
    QCOMPARE(form.richTextBox()->text(), before);
}

void TestTableWizard::cancelThenReopenShowsDefaults()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = form.richTextBox()->text();
    ModalDriver driver;
    QVERIFY(driver.drive<frmMaster3>(tableAction(form), [&](frmMaster3 *dialog) {
        // These values differ from the defaults, so the second opening can show whether anything
        // was carried over.
        edit(dialog, "Text1")->setText("4");
        dialog->findChild<QComboBox *>("Combo1")->setCurrentText("justify");
        // Command2 closes the dialog without inserting, even though the remaining fields are empty
        // and would not pass the checks.
        button(dialog, "Command2")->click();
        QVERIFY(!dialog->isVisible());
    }));
    QCOMPARE(form.richTextBox()->text(), before);
    QVERIFY(driver.drive<frmMaster3>(tableAction(form), [&](frmMaster3 *dialog) {
        QVERIFY(edit(dialog, "Text1")->text().isEmpty());
        QCOMPARE(dialog->findChild<QComboBox *>("Combo1")->currentText(), QString("center"));
    }));
}

TESSARIN_TEST_MAIN(TestTableWizard)
#include "tst_tablewizard.moc"
