#include "app/form1.h"
#include "dialogs/dialogerror.h"
#include "dialogs/epcmdlg.h"
#include "dialogs/propertybag.h"
#include "testmain.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QTimer>

#include <functional>

namespace {

// Runs work on the modal dialog of that class as soon as it is shown.
template<typename Dialog>
void whenShown(std::function<void(Dialog *)> work)
{
    QTimer::singleShot(0, [work] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            work(dialog);
        else
            whenShown(work);
    });
}

void selectRow(QListView *list, const std::function<bool(const QString &)> &matches)
{
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (matches(index.data().toString())) {
            list->setCurrentIndex(index);
            return;
        }
    }
    QFAIL(qPrintable("no such row in the font dialog"));
}

// The family the font list offers for Arial: Arial itself or its look-alike.
bool isArial(const QString &family)
{
    const QStringList names = QStringList{"Arial"} + QFont::substitutes("Arial");
    return names.contains(family, Qt::CaseInsensitive);
}

struct FontPick
{
    QString style; // as the style list names it
    int size;
    bool strikeOut;
    bool underline;
};

// Fills the font dialog as a user would: family, style and size lists, effects.
void pickArial(QFontDialog *dialog, const FontPick &pick)
{
    const QList<QListView *> lists = dialog->findChildren<QListView *>(); // family, style, size
    selectRow(lists.at(0), isArial);
    selectRow(lists.at(1), [&pick](const QString &text) { return text == pick.style; });
    selectRow(lists.at(2), [&pick](const QString &text) { return text == QString::number(pick.size); });
    const QList<QCheckBox *> effects = dialog->findChildren<QCheckBox *>(); // strike-out, underline
    if (effects.at(0)->isChecked() != pick.strikeOut)
        effects.at(0)->click();
    if (effects.at(1)->isChecked() != pick.underline)
        effects.at(1)->click();
}

void confirmFont(epCmDlg &component, const FontPick &pick)
{
    whenShown<QFontDialog>([pick](QFontDialog *dialog) {
        pickArial(dialog, pick);
        dialog->accept();
    });
    component.ShowFont();
}

// As the main window has it: loaded from a form that stores no settings.
struct LoadedComponent
{
    LoadedComponent() { component.ReadProperties(MemoryPropertyBag()); }
    epCmDlg component;
};

} // namespace

class TestEpCmDlg : public QObject
{
    Q_OBJECT
private slots:
    void hostedInMainWindow();
    void fixedSize();
    void fontDialogOpensOnArial();
    void showFont_data();
    void showFont();
    void fontStylesFollowEachChoice();
    void fontDialogCancelled();
    void pointsFromTenths_data();
    void pointsFromTenths();
    void styleRule_data();
    void styleRule();
};

void TestEpCmDlg::hostedInMainWindow()
{
    Form1 form;
    epCmDlg *component = form.epCmDlg1();
    QVERIFY(component);
    QCOMPARE(component->objectName(), QString("epCmDlg1"));
    QCOMPARE(form.findChild<epCmDlg *>("epCmDlg1"), component);
    QVERIFY(component->isHidden());
    QCOMPARE(component->size(), QSize(25, 24));
    QCOMPARE(component->FontName(), QString());
    QCOMPARE(component->FontSize(), qint16(0));
    QCOMPARE(component->FontColor(), 0u);
    QVERIFY(!component->FontBold() && !component->FontItalic() && !component->FontUnderline()
            && !component->FontStrikeThru());
    QVERIFY(!component->CancelError());
    QCOMPARE(component->FilterIndex(), qint16(1));
    QVERIFY(!component->cFileName && !component->cFileTitle);
}

void TestEpCmDlg::fixedSize()
{
    QWidget form;
    epCmDlg component(&form);
    QCOMPARE(component.size(), QSize(25, 24));
    component.resize(200, 100);
    QCOMPARE(component.size(), QSize(25, 24));
    component.setGeometry(10, 20, 3, 400);
    QCOMPARE(component.geometry(), QRect(10, 20, 25, 24));
}

void TestEpCmDlg::fontDialogOpensOnArial()
{
    LoadedComponent loaded;
    QFont shown;
    whenShown<QFontDialog>([&shown](QFontDialog *dialog) {
        shown = dialog->currentFont();
        dialog->reject();
    });
    loaded.component.ShowFont();
    QVERIFY2(isArial(shown.family()), qPrintable(shown.family()));
    QCOMPARE(shown.pointSize(), 10);
    QCOMPARE(shown.weight(), QFont::Normal);
    QVERIFY(!shown.italic() && !shown.underline() && !shown.strikeOut());
}

void TestEpCmDlg::showFont_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("bold italic") << "Bold Italic" << 14 << false << false << true << true;
    QTest::newRow("regular italic underlined keeps its italic")
        << "Italic" << 12 << false << true << false << true;
    QTest::newRow("bold struck out") << "Bold" << 72 << true << false << true << false;
    QTest::newRow("regular, smallest size") << "Regular" << 10 << false << false << false << false;
}

void TestEpCmDlg::showFont()
{
    QFETCH(QString, style);
    QFETCH(int, size);
    QFETCH(bool, strikeOut);
    QFETCH(bool, underline);
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    confirmFont(component, {style, size, strikeOut, underline});
    QVERIFY2(isArial(component.FontName()), qPrintable(component.FontName()));
    QVERIFY(QFontDatabase::families().contains(component.FontName()));
    QCOMPARE(component.FontSize(), qint16(size));
    QCOMPARE(component.FontColor(), 0u);
    QTEST(component.FontBold(), "bold");
    QTEST(component.FontItalic(), "italic");
    QCOMPARE(component.FontUnderline(), underline);
    QCOMPARE(component.FontStrikeThru(), strikeOut);
}

void TestEpCmDlg::fontStylesFollowEachChoice()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    confirmFont(component, {"Bold Italic", 14, true, true});
    QVERIFY(component.FontBold() && component.FontItalic() && component.FontUnderline()
            && component.FontStrikeThru());
    confirmFont(component, {"Bold", 12, false, false});
    QVERIFY(component.FontBold());
    QVERIFY(!component.FontItalic() && !component.FontUnderline() && !component.FontStrikeThru());
}

void TestEpCmDlg::fontDialogCancelled()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    whenShown<QFontDialog>([](QFontDialog *dialog) { dialog->reject(); });
    QCOMPARE(component.ShowFont(), std::nullopt);
    QCOMPARE(component.FontName(), QString());

    confirmFont(component, {"Italic", 16, false, false});
    whenShown<QFontDialog>([](QFontDialog *dialog) {
        pickArial(dialog, {"Bold", 20, true, true});
        dialog->reject();
    });
    component.ShowFont();
    QVERIFY(isArial(component.FontName()));
    QCOMPARE(component.FontSize(), qint16(16));
    QVERIFY(component.FontItalic() && !component.FontBold() && !component.FontUnderline());
}

void TestEpCmDlg::pointsFromTenths_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("points");
    QTest::newRow("10.5 goes down to the even 10") << 105 << 10;
    QTest::newRow("11.5 goes up to the even 12") << 115 << 12;
    QTest::newRow("12.5 goes down to the even 12") << 125 << 12;
    QTest::newRow("whole point") << 120 << 12;
    QTest::newRow("below a half") << 104 << 10;
    QTest::newRow("above a half") << 106 << 11;
    QTest::newRow("largest size") << 720 << 72;
}

void TestEpCmDlg::pointsFromTenths()
{
    QFETCH(int, tenths);
    QFETCH(int, points);
    QCOMPARE(::pointsFromTenths(tenths), qint16(points));
}

void TestEpCmDlg::styleRule_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<bool>("bold");
    QTest::newRow("normal weight with effects") << 400 << true << true << false << false;
    QTest::newRow("semibold is not bold") << 600 << false << false << true << false;
    QTest::newRow("bold") << 700 << false << false << false << true;
    QTest::newRow("heavier than bold") << 900 << true << false << false << true;
}

void TestEpCmDlg::styleRule()
{
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    LogFont font;
    font.lfWeight = weight;
    font.lfItalic = italic ? 255 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.setFaceName("Liberation Sans");
    const FontChoice choice = FontChoice::from(font, 125, 0x0000FF);
    QCOMPARE(choice.name, QString("Liberation Sans"));
    QCOMPARE(choice.size, qint16(12));
    QCOMPARE(choice.colour, 0x0000FFu);
    QTEST(choice.bold, "bold");
    QCOMPARE(choice.italic, italic);
    QCOMPARE(choice.underline, underline);
    QCOMPARE(choice.strikeThru, strikeOut);
}

TESSARIN_TEST_MAIN(TestEpCmDlg)
#include "tst_epcmdlg.moc"
