/*
 * Checks a dialog component that opens file, font, colour, page setup and printer dialogs,
 * together with the conversions beneath them and the store for its settings. A modal call does not
 * return until its dialog closes, so a test first queues an action with the driver, then calls the
 * method, and only afterwards looks at the component's properties or at values the action
 * captured. Cleanup fails a test when the driver reports deviations. Printer tests run against a
 * recording fake or a real print service, depending on whether the calls or their effect on a
 * printer matter.
 */
#include "app/form1.h"
#include "core/dialogs/dialogerror.h"
#include "core/dialogs/propertybag.h"
#include "dialogs/epcmdlg.h"
#include "modaldriver.h"
#include "testmain.h"

#include "core/dialogs/filedialogtext.h"
#include "core/dialogs/fontcolours.h"
#include "dialogs/dialoglayer.h"
#include "modaldriver.h"
#include "dialogs/printingservice.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>

namespace {

// Takes the first row that matches and makes it current, which the dialog treats as a choice. A
// missing row is a failure, but QFAIL leaves only this function, so callers have to check for it
// before going on.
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

// One set of choices for the font dialog. Style and size are matched exactly against the rows on
// offer, so a size the list lacks makes the test fail.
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
    // The order of choosing matters: a new family refills the style list and a new style refills
    // the size list, so a size picked first could be lost.
    const QList<QListView *> lists = dialog->findChildren<QListView *>(); // family, style, size
    TESSARIN_CHECKED(selectRow(lists.at(0), isArial));
    TESSARIN_CHECKED(selectRow(lists.at(1), [&pick](const QString &text) { return text == pick.style; }));
    TESSARIN_CHECKED(selectRow(lists.at(2), [&pick](const QString &text) {
        return text == QString::number(pick.size);
    }));
    const QList<QCheckBox *> effects = dialog->findChildren<QCheckBox *>(); // strike-out, underline
    // A click toggles, so it is made only where the box differs from what is wanted. The result is
    // then the same whatever the dialog opened with.
    if (effects.at(0)->isChecked() != pick.strikeOut)
        effects.at(0)->click();
    if (effects.at(1)->isChecked() != pick.underline)
        effects.at(1)->click();
}

void confirmFont(ModalDriver &driver, epCmDlg &component, const FontPick &pick)
{
    // Queued first because ShowFont() blocks until the dialog closes; the action runs from inside
    // that call.
    driver.next<QFontDialog>([pick](QFontDialog *dialog) {
        TESSARIN_CHECKED(pickArial(dialog, pick));
        dialog->accept();
    });
    component.ShowFont();
}

// As the main window has it: loaded from a form that stores no settings.
struct LoadedComponent
{
    // Reading from an empty store gives an empty font name and size 0, unlike InitProperties(),
    // which gives Arial at 10 points.
    LoadedComponent() { component.ReadProperties(MemoryPropertyBag()); }
    epCmDlg component;
};

template<std::size_t N>
QString withNuls(const char16_t (&text)[N])
{
    // N counts the literal's closing zero as well, so N - 1 keeps each zero that was written out.
    // A literal of two written zeros has N = 3 and gives a string of length 2, where a conversion
    // from a bare pointer would stop at once.
    return QString::fromUtf16(text, N - 1);
}

// Printers a test sets up: names, readable settings, refused settings.
class FakePrintingService final : public PrintingService
{
public:
    QString current = "Office";
    // Two of the names differ only in case, at indexes 0 and 2, so a comparison that ignores case
    // finds both.
    QStringList printers{"Office", "Laser", "OFFICE"};
    // A setting that is absent from the map counts as unreadable.
    std::map<PrinterSetting, qint16> settings;
    // Settings in this set are turned down and leave no trace in the applied list.
    std::set<PrinterSetting> refused;
    // Indexes in the order of the calls, so a test can tell several switches from one.
    QList<int> madeCurrent;
    QList<std::pair<PrinterSetting, qint16>> applied;

    QString deviceName() const override { return current; }
    QString driverName() const override { return "driver"; }
    QString port() const override { return "port"; }
    std::optional<qint16> setting(PrinterSetting setting) const override
    {
        // Absence is reported as no value rather than as 0, so the caller can tell an unreadable
        // setting from one that is zero.
        const auto found = settings.find(setting);
        return found == settings.end() ? std::nullopt : std::optional(found->second);
    }
    bool applySetting(PrinterSetting setting, qint16 value) override
    {
        // The refusal comes before the recording, so the applied list holds just the settings that
        // were accepted, in call order.
        if (refused.count(setting))
            return false;
        applied.append({setting, value});
        return true;
    }
    QStringList installedPrinters() const override { return printers; }
    void makeCurrent(int index) override
    {
        madeCurrent.append(index);
        // The current name changes along with the record, so code that asks for it between two
        // calls sees the switch. The index must lie within the printer list, as at() does not
        // allow others.
        current = printers.at(index);
    }
    void choosePort(const QString &port) override { chosenPort = port; }
    MarginRect margins() const override { return pageMargins; }
    bool applyMargins(const MarginRect &margins) override
    {
        pageMargins = margins;
        return true;
    }

    QString chosenPort;
    MarginRect pageMargins{1000, 1500, 1000, 1500};
};

using Method = std::optional<quint32> (epCmDlg::*)();
// Rows refer to these entries by index, and tooLongDefaultFilename_data() relies on 0 being
// ShowOpen and 1 being ShowSave. New entries belong at the end.
const std::array<std::pair<const char *, Method>, 6> methods{{
    {"ShowOpen", &epCmDlg::ShowOpen},
    {"ShowSave", &epCmDlg::ShowSave},
    {"ShowFont", &epCmDlg::ShowFont},
    {"ShowColor", &epCmDlg::ShowColor},
    {"ShowPageSetup", &epCmDlg::ShowPageSetup},
    {"ShowPrinter", &epCmDlg::ShowPrinter},
}};

// Everything a method may change.
QVariantList stateOf(const epCmDlg &c)
{
    // Whether there is a file name at all is stored beside the names themselves; otherwise no
    // value and an empty list would look alike.
    return {c.cFileName.has_value(), c.cFileName.value_or(QStringList()),
            c.cFileTitle.value_or(QStringList()), c.CancelError(), c.MultiSelect(),
            c.DefaultFilename(), c.DialogTitle(), c.InitialDir(), c.Filter(),
            c.FilterIndex(), c.FontName(), c.FontSize(), c.FontColor(), c.FontBold(),
            c.FontItalic(), c.FontUnderline(), c.FontStrikeThru()};
}

} // namespace

// Every test function, and every data row of one, gets its own driver, while the temporary
// directory and the files in it are shared by the whole run.
class TestEpCmDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hostedInMainWindow();
    void propertyStore();
    void fixedSize();
    void fontDialogOpensOnArial();
    void fontSizesOfferedAreThoseAllowed();
    void showFont_data();
    void showFont();
    void fontStylesFollowEachChoice();
    void fontDialogCancelled();
    void fontColourChosen();
    void styleNamesInRussian();
    void noEffectsNoColour();
    void pointsFromTenths_data();
    void pointsFromTenths();
    void styleRule_data();
    void styleRule();
    void fontSizeOutsideLimitsRefused();
    void cancelError_data();
    void cancelError();
    void colourDialog();
    void parseFileNames_data();
    void parseFileNames();
    void convertFilter_data();
    void convertFilter();
    void openOneFile();
    void openSeveralFiles();
    void saveAsksBeforeReplacing();
    void chosenPathLongerThanBufferRefused();
    void tooLongDefaultFilename_data();
    void tooLongDefaultFilename();
    void printerProposal();
    void printerChoiceMatching_data();
    void printerChoiceMatching();
    void printerSettingsAppliedInOrder();
    void printerDialogOnPrintToFile();
    void pageSetupOnTheCurrentPrinter_data();
    void pageSetupOnTheCurrentPrinter();
    void printerDialogOnFakeService();

private:
    // Files made by one test stay for the later ones, so a test that needs a name to be free has
    // to use one that no other test creates.
    QTemporaryDir dir_;
    std::unique_ptr<ModalDriver> driver_;
    QString pathOf(const QString &name) const { return dir_.filePath(name); }
};

void TestEpCmDlg::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The open dialog needs files that exist, and a.txt is also the one that saving asks about
    // replacing. Both are empty and are closed when the loop body ends.
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(pathOf(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestEpCmDlg::init()
{
    // Qt calls this before each data row too, so no queued action or seen message carries over.
    driver_ = std::make_unique<ModalDriver>();
}

void TestEpCmDlg::cleanup()
{
    // The driver is taken out of the member and destroyed at the end of this statement, before the
    // check. A failing check therefore leaves no old driver behind.
    const QString deviations = std::exchange(driver_, nullptr)->deviations();
    QVERIFY2(deviations.isEmpty(), qPrintable(deviations));
}

void TestEpCmDlg::hostedInMainWindow()
{
    Form1 form;
    epCmDlg *component = form.epCmDlg1();
    QVERIFY(component);
    QCOMPARE(component->objectName(), QString("epCmDlg1"));
    QCOMPARE(form.findChild<epCmDlg *>("epCmDlg1"), component);
    QVERIFY(component->isHidden());
    QCOMPARE(component->size(), QSize(25, 24));
    // The main window's form stores no settings for the component, so the font stays empty and
    // only the filter index has a default other than zero.
    QCOMPARE(component->FontName(), QString());
    QCOMPARE(component->FontSize(), qint16(0));
    QCOMPARE(component->FontColor(), 0u);
    QVERIFY(!component->FontBold() && !component->FontItalic() && !component->FontUnderline()
            && !component->FontStrikeThru());
    QVERIFY(!component->CancelError());
    QCOMPARE(component->FilterIndex(), qint16(1));
    // Both stay without a value until a file dialog has been confirmed.
    QVERIFY(!component->cFileName && !component->cFileTitle);
}

void TestEpCmDlg::propertyStore()
{
    epCmDlg placed;
    // A newly placed component starts with Arial at 10 points, whereas one read from a store
    // starts with no font name.
    placed.InitProperties();
    QCOMPARE(placed.FontName(), QString("Arial"));
    QCOMPARE(placed.FontSize(), qint16(10));
    QCOMPARE(placed.FilterIndex(), qint16(1));
    MemoryPropertyBag bag;
    placed.WriteProperties(bag);
    // Each setting is at its default, so nothing is written. The font is set by now and still does
    // not appear.
    QVERIFY(bag.pairs().isEmpty());

    QSignalSpy changed(&placed, &epCmDlg::PropertyChanged);
    placed.setMultiSelect(true);
    placed.setFilterIndex(2);
    placed.setFilter("Text|*.txt|All|*.*");
    placed.setInitialDir("/tmp");
    placed.setDialogTitle("Открыть страницу");
    placed.setDefaultFilename("page.html");
    placed.setCancelError(true);
    // The font setters announce no change and put nothing in the store, so neither list below
    // mentions them: nine setters are called, seven names are expected.
    placed.setFontName("Liberation Serif");
    placed.setFontBold(true);
    QStringList names;
    for (const QList<QVariant> &signal : changed)
        names << signal.at(0).toString();
    QCOMPARE(names, (QStringList{"MultiSelect", "FilterIndex", "Filter", "InitialDir",
                                 "DialogTitle", "DefaultFilename", "CancelError"}));

    placed.WriteProperties(bag);
    // The pairs are compared in order, and the writing order is not the order in which the setters
    // were called: CancelError was set last of the seven and is written first.
    const QList<MemoryPropertyBag::Pair> expected{
        {"CancelError", true},       {"DefaultFilename", "page.html"},
        {"DialogTitle", "Открыть страницу"}, {"InitialDir", "/tmp"},
        {"Filter", "Text|*.txt|All|*.*"}, {"FilterIndex", QVariant::fromValue(qint16(2))},
        {"MultiSelect", true}};
    QCOMPARE(bag.pairs(), expected);

    epCmDlg loaded;
    QSignalSpy loadedChanged(&loaded, &epCmDlg::PropertyChanged);
    loaded.ReadProperties(bag);
    // Loading fills the settings without announcing them as changes; a signal here would make a
    // form look edited right after it was opened.
    QVERIFY(loadedChanged.isEmpty());
    QVERIFY(loaded.CancelError() && loaded.MultiSelect());
    QCOMPARE(loaded.DefaultFilename(), QString("page.html"));
    QCOMPARE(loaded.DialogTitle(), QString("Открыть страницу"));
    QCOMPARE(loaded.InitialDir(), QString("/tmp"));
    QCOMPARE(loaded.Filter(), QString("Text|*.txt|All|*.*"));
    QCOMPARE(loaded.FilterIndex(), qint16(2));
    // The font set on the first component was never stored, so the loaded one has none.
    QCOMPARE(loaded.FontName(), QString());
    QVERIFY(!loaded.FontBold());

    // Back at their defaults the settings leave the store.
    loaded.setCancelError(false);
    loaded.setFilterIndex(1);
    loaded.WriteProperties(bag);
    // Seven pairs were stored, two settings went back to their defaults, so five remain. Writing
    // to a store that is already filled therefore has to remove pairs, not merely skip them.
    QCOMPARE(bag.pairs().size(), 5);
    // With the pair gone the store hands back the default passed to it.
    QCOMPARE(bag.ReadProperty("CancelError", false), QVariant(false));
    QCOMPARE(bag.ReadProperty("FilterIndex", QVariant::fromValue(qint16(1))).value<qint16>(), qint16(1));
}

void TestEpCmDlg::fixedSize()
{
    QWidget form;
    epCmDlg component(&form);
    QCOMPARE(component.size(), QSize(25, 24));
    component.resize(200, 100);
    QCOMPARE(component.size(), QSize(25, 24));
    // The position is taken over while the size is ignored: asked for 3 by 400 at (10, 20), it
    // moves there and stays 25 by 24.
    component.setGeometry(10, 20, 3, 400);
    QCOMPARE(component.geometry(), QRect(10, 20, 25, 24));
}

// The component has no font name and size 0 at this point, so what the dialog shows comes from its
// own fallback, not from the properties.
void TestEpCmDlg::fontDialogOpensOnArial()
{
    LoadedComponent loaded;
    QFont shown;
    driver_->next<QFontDialog>([&shown](QFontDialog *dialog) {
        // Copied out of the dialog, which is about to close, and checked once the call has
        // returned.
        shown = dialog->currentFont();
        dialog->reject();
    });
    loaded.component.ShowFont();
    QVERIFY2(isArial(shown.family()), qPrintable(shown.family()));
    QCOMPARE(shown.pointSize(), 10);
    QCOMPARE(shown.weight(), QFont::Normal);
    QVERIFY(!shown.italic() && !shown.underline() && !shown.strikeOut());
}

// Only the sizes the dialog takes, 10 to 72 points, whatever family is chosen.
void TestEpCmDlg::fontSizesOfferedAreThoseAllowed()
{
    LoadedComponent loaded;
    QList<QStringList> offered;
    driver_->next<QFontDialog>([&offered](QFontDialog *dialog) {
        const QList<QListView *> lists = dialog->findChildren<QListView *>(); // family, style, size
        // Reads the model again at every call, because a choice of family or style refills the
        // list.
        const auto sizes = [list = lists.at(2)] {
            QStringList shown;
            for (int row = 0; row < list->model()->rowCount(); ++row)
                shown << list->model()->index(row, 0).data().toString();
            return shown;
        };
        // Qt's standard sizes include 9, so a filled list without it is one that has already been
        // cut to the allowed range. The polling gives the dialog time to cut it again after each
        // refill.
        const auto allowed = [&sizes] { return !sizes().isEmpty() && !sizes().contains("9"); };
        QTRY_VERIFY(allowed());
        offered << sizes();
        TESSARIN_CHECKED(selectRow(lists.at(0), [](const QString &family) { return family == "Liberation Serif"; }));
        QTRY_VERIFY(allowed());
        offered << sizes();
        TESSARIN_CHECKED(selectRow(lists.at(1), [](const QString &style) { return style == "Bold"; }));
        QTRY_VERIFY(allowed());
        offered << sizes();
        dialog->reject();
    });
    loaded.component.ShowFont();
    // A failure inside the action leaves only the action, so fewer than three snapshots mean that
    // it stopped on the way.
    QCOMPARE(offered.size(), 3);
    for (const QStringList &sizes : std::as_const(offered)) {
        // More than two entries, so that a list of nothing but the two limits does not pass.
        QVERIFY2(sizes.size() > 2, qPrintable(sizes.join(' ')));
        QCOMPARE(sizes.first(), QString("10"));
        QCOMPARE(sizes.last(), QString("72"));
        for (const QString &size : sizes)
            QVERIFY2(size.toInt() >= 10 && size.toInt() <= 72, qPrintable(sizes.join(' ')));
    }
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
    // Italic without bold is a choice of its own and must come back as italic, not be folded into
    // regular.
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
    TESSARIN_CHECKED(confirmFont(*driver_, component, {style, size, strikeOut, underline}));
    QVERIFY2(isArial(component.FontName()), qPrintable(component.FontName()));
    // The name has to be one the system really offers. Where Arial is only stood in for, the
    // look-alike's own name comes back.
    QVERIFY(QFontDatabase::families().contains(component.FontName()));
    QCOMPARE(component.FontSize(), qint16(size));
    // No colour was picked, so the value stays 0, which is black.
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
    TESSARIN_CHECKED(confirmFont(*driver_, component, {"Bold Italic", 14, true, true}));
    QVERIFY(component.FontBold() && component.FontItalic() && component.FontUnderline()
            && component.FontStrikeThru());
    // The second choice leaves out italic and both effects, so each flag must be cleared again.
    // Flags that were only ever switched on would still be set here.
    TESSARIN_CHECKED(confirmFont(*driver_, component, {"Bold", 12, false, false}));
    QVERIFY(component.FontBold());
    QVERIFY(!component.FontItalic() && !component.FontUnderline() && !component.FontStrikeThru());
}

void TestEpCmDlg::fontDialogCancelled()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    driver_->next<QFontDialog>([](QFontDialog *dialog) { dialog->reject(); });
    QCOMPARE(component.ShowFont(), std::nullopt);
    // Cancelling does not even take over the Arial that the dialog was showing.
    QCOMPARE(component.FontName(), QString());

    TESSARIN_CHECKED(confirmFont(*driver_, component, {"Italic", 16, false, false}));
    driver_->next<QFontDialog>([](QFontDialog *dialog) {
        // Everything is changed before the cancel, so a dialog that writes its choices through at
        // once would be caught by the checks below.
        TESSARIN_CHECKED(pickArial(dialog, {"Bold", 20, true, true}));
        dialog->reject();
    });
    component.ShowFont();
    QVERIFY(isArial(component.FontName()));
    QCOMPARE(component.FontSize(), qint16(16));
    QVERIFY(component.FontItalic() && !component.FontBold() && !component.FontUnderline());
}

void TestEpCmDlg::fontColourChosen()
{
    LoadedComponent loaded;
    QStringList offered;
    QString shownFirst;
    bool besideTheEffects = false;
    // The results are captured by reference and compared after the call, where a failed check ends
    // the test itself and not just the action.
    driver_->next<QFontDialog>([&](QFontDialog *dialog) {
        TESSARIN_CHECKED(pickArial(dialog, {"Regular", 12, false, true}));
        auto *colours = dialog->findChild<QComboBox *>("fontColour");
        QVERIFY(colours);
        // Sharing a parent with the first check box shows that the colours sit in the same group
        // as the effects.
        besideTheEffects = colours->parentWidget() == dialog->findChild<QCheckBox *>()->parentWidget();
        for (int i = 0; i < colours->count(); ++i)
            offered << colours->itemText(i);
        shownFirst = colours->currentText();
        // The list shows Russian names, so the entry is found by its text and does not depend on
        // its position.
        colours->setCurrentIndex(colours->findText("Красный"));
        dialog->accept();
    });
    loaded.component.ShowFont();
    QVERIFY(driver_->done());
    QStringList names;
    for (const FontColour &colour : fontColours)
        names << QString::fromUtf8(colour.name);
    QCOMPARE(offered, names);
    QCOMPARE(offered.size(), 16);
    QVERIFY(besideTheEffects);
    QCOMPARE(shownFirst, QString("Чёрный"));
    // The lowest byte of the colour is red, so pure red is 0x0000FF and not 0xFF0000.
    QCOMPARE(loaded.component.FontColor(), 0x0000FFu);
}

void TestEpCmDlg::styleNamesInRussian()
{
    LoadedComponent loaded;
    QStringList shown;
    QString echo;
    driver_->next<QFontDialog>([&](QFontDialog *dialog) {
        QListView *styles = dialog->findChildren<QListView *>().at(1);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(styles->itemDelegate());
        QVERIFY(delegate);
        // The model keeps the English names and only the delegate translates them for display.
        // That is why pickArial() can still search for "Bold".
        for (int row = 0; row < styles->model()->rowCount(); ++row)
            shown << delegate->displayText(styles->model()->index(row, 0).data(), QLocale());
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
            // The field above a list passes its focus on to that list, which tells the style's
            // field from those for family and size.
            if (edit->focusProxy() == styles)
                echo = edit->text();
        }
        dialog->reject();
    });
    loaded.component.ShowFont();
    QVERIFY(driver_->done());
    // Sorted because the order of the rows is up to the font's own list of styles, which is not
    // what is tested.
    shown.sort();
    QCOMPARE(shown, (QStringList{"Курсив", "Обычный", "Полужирный", "Полужирный курсив"}));
    QCOMPARE(echo, QString("Обычный"));
}

void TestEpCmDlg::noEffectsNoColour()
{
    LogFont font;
    font.lfHeight = 13;
    font.lfWeight = 400;
    font.setFaceName("Arial");
    ChooseFontRecord record;
    record.lpLogFont = &font;
    // The flag for effects is left out, so the dialog must offer neither the effects nor the
    // colour list.
    record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    // A value that none of the dialog's own steps would produce by chance; it has to come back
    // untouched after the dialog is confirmed.
    record.rgbColors = 0x123456;
    // Starts as true, so the test also fails if the action never runs.
    bool effectsShown = true;
    driver_->next<QFontDialog>([&](QFontDialog *dialog) {
        // The check boxes belong to Qt's dialog and are merely hidden, while the colour list must
        // not have been created at all.
        effectsShown = dialog->findChild<QCheckBox *>()->isVisible()
                       || dialog->findChild<QComboBox *>("fontColour");
        dialog->accept();
    });
    QVERIFY(DialogLayer::ChooseFont(record));
    QVERIFY(driver_->done());
    QVERIFY(!effectsShown);
    QCOMPARE(record.rgbColors, 0x123456u);
}

// Halves go to the even neighbour: 105 tenths are 10.5 and become 10, while 115 are 11.5 and
// become 12. Plain rounding up would give 11 for the first.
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
    // The leading colons are needed because this method has the same name as the function under
    // test and would hide it.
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
    // Bold begins above this weight: 600 is not bold, while 700 and 900 are.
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
    // Any value other than zero counts as set, so 255 is used here and 1 for the other two.
    font.lfItalic = italic ? 255 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.setFaceName("Liberation Sans");
    // The size comes in tenths of a point: 125 is 12.5 and goes to the even 12.
    const FontChoice choice = FontChoice::from(font, 125, 0x0000FF);
    QCOMPARE(choice.name, QString("Liberation Sans"));
    QCOMPARE(choice.size, qint16(12));
    QCOMPARE(choice.colour, 0x0000FFu);
    QTEST(choice.bold, "bold");
    QCOMPARE(choice.italic, italic);
    QCOMPARE(choice.underline, underline);
    QCOMPARE(choice.strikeThru, strikeOut);
}

void TestEpCmDlg::fontSizeOutsideLimitsRefused()
{
    LoadedComponent loaded;
    bool stillOpen = false;
    driver_->next<QFontDialog>([&stillOpen](QFontDialog *dialog) {
        // The list offers no smaller size; typed, it is refused.
        TESSARIN_CHECKED(pickArial(dialog, {"Regular", 10, false, false}));
        QLineEdit *size = nullptr;
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
            // The fields for family and style are read-only; the one for the size can be typed
            // into and has a validator.
            if (!edit->isReadOnly() && edit->validator())
                size = edit;
        }
        QVERIFY(size);
        size->selectAll();
        QTest::keyClicks(size, "8");
        // The typed size does reach the dialog's font, so the refusal has to happen when the
        // dialog is confirmed.
        QCOMPARE(dialog->currentFont().pointSize(), 8);
        dialog->accept();
        // Read between the refused accept and the reject. Without that reject the dialog would
        // stay open and ShowFont() would never return.
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    // The warning comes up while the action above is still running, so its answer must be queued
    // before ShowFont() is called.
    driver_->answer(QMessageBox::Ok);
    loaded.component.ShowFont();
    QVERIFY(driver_->done());
    const QString warning = driver_->seen.at(0).text;
    QVERIFY2(warning.contains("10") && warning.contains("72"), qPrintable(warning));
    QVERIFY(stillOpen);
    QCOMPARE(loaded.component.FontName(), QString());
}

void TestEpCmDlg::cancelError_data()
{
    QTest::addColumn<int>("method");
    // One row for each entry of the table, named after its method, so a method added there is
    // covered without a change here.
    for (int i = 0; i < int(methods.size()); ++i)
        QTest::newRow(methods[std::size_t(i)].first) << i;
}

void TestEpCmDlg::cancelError()
{
    QFETCH(int, method);
    const Method show = methods[std::size_t(method)].second;
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    QWidget *owner = nullptr;
    // Takes the common base class of the dialogs, so the same action serves all six methods.
    const auto cancelShown = [&owner](QDialog *dialog) {
        owner = dialog->parentWidget();
        dialog->reject();
    };

    const QVariantList before = stateOf(component);
    driver_->next<QDialog>(cancelShown);
    QCOMPARE((component.*show)(), std::nullopt);
    // The component itself is the dialog's parent, although it is hidden in the window.
    QCOMPARE(owner, &component);
    // A cancelled dialog leaves every property in the snapshot as it was.
    QCOMPARE(stateOf(component), before);

    // With this set, cancelling raises an error instead of returning no value.
    component.setCancelError(true);
    driver_->next<QDialog>(cancelShown);
    try {
        (component.*show)();
        // Reached only if nothing was thrown; otherwise control is already in the handler.
        QFAIL("no error raised");
    } catch (const DialogError &error) {
        QCOMPARE(error.Number(), 32755);
        QCOMPARE(error.Source(), QString("tst_epcmdlg"));
        QCOMPARE(error.Description(), QString("Cancel was selected."));
        QCOMPARE(error.HelpFile(), QString("cmdlg98.chm"));
        QCOMPARE(error.HelpContext(), 32755);
    }
}

void TestEpCmDlg::colourDialog()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    // Qt keeps the custom colours once for the whole program, not per dialog, so they can be read
    // and set without one.
    const auto allWhite = [] {
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            if (QColorDialog::customColor(i) != QColor(Qt::white))
                return false;
        }
        return true;
    };
    bool whiteFirst = false;
    driver_->next<QColorDialog>([&](QColorDialog *dialog) {
        whiteFirst = allWhite();
        // Spoils one custom colour on purpose. It would still be there in the second dialog if the
        // component did not set them all to white before each showing.
        QColorDialog::setCustomColor(3, QColor(0x12, 0x34, 0x56));
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    // The bytes are in reverse order: red 0x12 is the lowest, then green 0x34, then blue 0x56,
    // which makes 0x563412.
    QCOMPARE(component.ShowColor(), std::optional<quint32>(0x563412));
    QVERIFY(whiteFirst);
    // The colour is handed back as the result only; the font's colour does not follow it.
    QCOMPARE(component.FontColor(), 0u);

    bool whiteAgain = false;
    driver_->next<QColorDialog>([&](QColorDialog *dialog) {
        whiteAgain = allWhite();
        dialog->reject();
    });
    QCOMPARE(component.ShowColor(), std::nullopt);
    QVERIFY(whiteAgain);
}

// A buffer holds either one full path, or a folder followed by names, each ended by a zero. Two
// zeros in a row end the list, and whatever follows them is ignored.
void TestEpCmDlg::parseFileNames_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("single path") << withNuls(u"/docs/page.html\0\0\0\0")
                                 << QStringList{"/docs/page.html"} << QStringList{"page.html"};
    QTest::newRow("name without a separator is its own title")
        << withNuls(u"page.html\0\0") << QStringList{"page.html"} << QStringList{"page.html"};
    // The blanks after the two zeros stand for the unused rest of the buffer and must not turn
    // into a third name.
    QTest::newRow("folder plus names")
        << withNuls(u"/docs\0a.txt\0b.txt\0\0     ") << QStringList{"/docs/a.txt", "/docs/b.txt"}
        << QStringList{"a.txt", "b.txt"};
    // The root already ends in a separator, so joining must not add a second: "/" and "a.txt" give
    // "/a.txt".
    QTest::newRow("root folder plus names")
        << withNuls(u"/\0a.txt\0b.txt\0\0") << QStringList{"/a.txt", "/b.txt"}
        << QStringList{"a.txt", "b.txt"};
    QTest::newRow("folder ending in a separator")
        << withNuls(u"/docs/\0a.txt\0\0") << QStringList{"/docs/a.txt"} << QStringList{"a.txt"};
}

void TestEpCmDlg::parseFileNames()
{
    QFETCH(QString, buffer);
    const FileDialogText::ChosenFiles files = FileDialogText::ParseFileNames(buffer);
    QTEST(files.paths, "paths");
    QTEST(files.titles, "titles");
}

void TestEpCmDlg::convertFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("converted");
    QTest::newRow("two pairs") << "Text|*.txt|All|*.*" << withNuls(u"Text\0*.txt\0All\0*.*");
    QTest::newRow("pattern list") << "Pages|*.html;*.htm" << withNuls(u"Pages\0*.html;*.htm");
    // Every bar becomes a zero of its own, so empty parts are kept: two bars give two zeros.
    QTest::newRow("bars next to each other") << "||" << withNuls(u"\0\0");
    QTest::newRow("no bar") << "*.txt" << "*.txt";
    QTest::newRow("empty") << "" << "";
}

void TestEpCmDlg::convertFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, converted);
    QCOMPARE(FileDialogText::ConvertFilter(filter), converted);
    // The function changes the string passed to it as well as returning it, so a caller that still
    // needs the bars has to keep a copy.
    QCOMPARE(filter, converted);
}

void TestEpCmDlg::openOneFile()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    component.setInitialDir(dir_.path());
    component.setDialogTitle("Открыть текст");
    component.setFilter("Text|*.txt|All|*.*");
    // The index counts from 1, so 2 means the second pair, "All".
    component.setFilterIndex(2);
    component.setDefaultFilename("b.txt");
    QString title;
    QStringList filters;
    QString selectedFilter;
    QFileDialog::FileMode mode{};
    driver_->next<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        mode = dialog->fileMode();
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept(); // the proposed name
    });
    component.ShowOpen();
    QCOMPARE(title, QString("Открыть текст"));
    QCOMPARE(filters, (QStringList{"Text (*.txt)", "All (*.*)"}));
    // The selected filter comes back by its name alone, without the pattern that the list above
    // carries.
    QCOMPARE(selectedFilter, QString("All"));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(component.cFileName, std::optional(QStringList{pathOf("b.txt")}));
    QCOMPARE(component.cFileTitle, std::optional(QStringList{"b.txt"}));
}

void TestEpCmDlg::openSeveralFiles()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    component.setInitialDir(dir_.path());
    component.setMultiSelect(true);
    // Several names are typed into the one field, each in quotes and separated by a blank.
    driver_->chooseFile("\"a.txt\" \"b.txt\"");
    component.ShowOpen();
    QCOMPARE(component.cFileName, std::optional(QStringList{pathOf("a.txt"), pathOf("b.txt")}));
    QCOMPARE(component.cFileTitle, std::optional(QStringList{"a.txt", "b.txt"}));

    // One file of a several-file dialog comes back as a full path.
    driver_->chooseFile("b.txt");
    component.ShowOpen();
    QCOMPARE(component.cFileName, std::optional(QStringList{pathOf("b.txt")}));
    QCOMPARE(component.cFileTitle, std::optional(QStringList{"b.txt"}));
}

void TestEpCmDlg::saveAsksBeforeReplacing()
{
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    component.setInitialDir(dir_.path());
    driver_->chooseFile("a.txt");
    // The question about replacing appears because a.txt exists since initTestCase(); one answer
    // is queued for it.
    driver_->answer(QMessageBox::Yes);
    component.ShowSave();
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QCOMPARE(component.cFileName, std::optional(QStringList{pathOf("a.txt")}));

    // No answer is queued this time, because a name that does not exist yet brings up no question.
    driver_->chooseFile("new.html");
    component.ShowSave();
    QCOMPARE(component.cFileName, std::optional(QStringList{pathOf("new.html")}));
    QCOMPARE(component.cFileTitle, std::optional(QStringList{"new.html"}));
    // The component only reports the chosen path; creating the file is left to its caller.
    QVERIFY(!QFile::exists(pathOf("new.html")));
}

void TestEpCmDlg::chosenPathLongerThanBufferRefused()
{
    // The name has 254 characters, short enough for usual file systems. Only together with the
    // directory does the path pass 259, which the check below makes sure of.
    const QString name = QString(250, u'n') + ".txt";
    QFile file(pathOf(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.fileName().size() > 259);
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    component.setInitialDir(dir_.path());
    bool stillOpen = false;
    driver_->next<QFileDialog>([&](QFileDialog *dialog) {
        ModalDriver::typeFileName(dialog, name);
        // Being refused, the dialog must still be open for another choice. The reject then ends
        // it, so that ShowOpen() can return without a file.
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    driver_->answer(QMessageBox::Ok);
    component.ShowOpen();
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QVERIFY(stillOpen);
    QVERIFY(!component.cFileName);
}

void TestEpCmDlg::tooLongDefaultFilename_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<int>("length");
    QTest::newRow("open, 261 characters") << 0 << false << 261;
    // Allowing several files calls for a much longer name to be refused. Saving takes no notice of
    // that setting, so there 261 characters are too many either way.
    QTest::newRow("open several, 10000 characters") << 0 << true << 10000;
    QTest::newRow("save, 261 characters") << 1 << false << 261;
    QTest::newRow("save ignores several, 261 characters") << 1 << true << 261;
}

void TestEpCmDlg::tooLongDefaultFilename()
{
    QFETCH(int, method);
    QFETCH(bool, multiSelect);
    QFETCH(int, length);
    LoadedComponent loaded;
    epCmDlg &component = loaded.component;
    component.setMultiSelect(multiSelect);
    component.setDefaultFilename(QString(length, u'x'));
    try {
        (component.*methods[std::size_t(method)].second)();
        QFAIL("no error raised");
    } catch (const DialogError &error) {
        QCOMPARE(error.Number(), 5);
    }
    // The error has to come before any dialog is shown; one that opened would be listed here, as
    // none was announced.
    QCOMPARE(driver_->unexpected, QStringList());
    QVERIFY(!component.cFileName);
}

void TestEpCmDlg::printerProposal()
{
    FakePrintingService printing;
    printing.settings = {{PrinterSetting::Orientation, 2}, {PrinterSetting::PaperSize, 9},
                         {PrinterSetting::Copies, 4}};
    const DevMode mode = proposedDevMode(printing);
    QCOMPARE(mode.dmDeviceName, QString("Office"));
    QCOMPARE(mode.dmFields, 0x1001u);
    QCOMPARE(mode.dmOrientation, qint16(2));
    QCOMPARE(mode.dmPaperSize, qint16(9));
    QCOMPARE(mode.dmDuplex, qint16(0)); // unreadable, left out
    QCOMPARE(mode.dmCopies, qint16(0)); // not proposed

    const DevNames names = DevNames::from("driver", "Office", "port");
    // The names lie one behind the other, each with its closing zero. The first starts at 8,
    // "driver" takes 7 places and leads to 15, "Office" takes 7 more and leads to 22.
    QCOMPARE(names.wDriverOffset, quint16(8));
    QCOMPARE(names.wDeviceOffset, quint16(15));
    QCOMPARE(names.wOutputOffset, quint16(22));
    QCOMPARE(names.text, withNuls(u"driver\0Office\0port\0"));
    QCOMPARE(names.nameAt(names.wDeviceOffset), QString("Office"));
    // The text stops at 100 characters: the driver's name alone has 120, so the others no longer
    // fit.
    QCOMPARE(DevNames::from(QString(120, u'd'), "Office", "port").text.size(), 100);
}

void TestEpCmDlg::printerChoiceMatching_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QList<int>>("madeCurrent");
    QTest::addColumn<QString>("currentAfter");
    // The chosen name is compared in upper case with the current one as it stands. "Office"
    // becomes "OFFICE", which is already current, so nothing is switched.
    QTest::newRow("upper-case current stays")
        << "OFFICE" << "Office" << QList<int>{} << "OFFICE";
    // The current "Office" is not equal to "OFFICE", so the installed printers are searched. Those
    // at 0 and 2 both match, and the search does not stop at the first.
    QTest::newRow("every upper-case match made current, the last stays")
        << "Office" << "office" << QList<int>{0, 2} << "OFFICE";
    // The part behind the zero is left over from the buffer; only "laser" is compared, and it
    // matches "Laser" at index 1.
    QTest::newRow("name ends at its NUL") << "Office" << withNuls(u"laser\0junk") << QList<int>{1}
                                          << "Laser";
    QTest::newRow("no installed match keeps the current")
        << "Office" << "Plotter" << QList<int>{} << "Office";
}

void TestEpCmDlg::printerChoiceMatching()
{
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    FakePrintingService printing;
    printing.current = current;
    DevMode mode;
    mode.dmDeviceName = chosen;
    applyChosenDevMode(printing, mode);
    QTEST(printing.madeCurrent, "madeCurrent");
    QTEST(printing.current, "currentAfter");
}

void TestEpCmDlg::printerSettingsAppliedInOrder()
{
    FakePrintingService printing;
    // In upper case already, so the chosen "Office" counts as current and no switch of printer
    // interferes.
    printing.current = "OFFICE";
    // A refused setting must not stop the others from being applied.
    printing.refused = {PrinterSetting::Duplex};
    DevMode mode;
    mode.dmDeviceName = "Office";
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR
                    | DM_DUPLEX;
    mode.dmOrientation = 2;
    mode.dmPaperSize = 9;
    mode.dmCopies = 3;
    mode.dmDefaultSource = 7;
    // Has a value but no flag in the fields, so it must not reach the printer.
    mode.dmPrintQuality = 600; // not in the fields
    mode.dmColor = 1;
    mode.dmDuplex = 2;
    applyChosenDevMode(printing, mode);
    using Applied = QList<std::pair<PrinterSetting, qint16>>;
    // The settings arrive in the order the function keeps, not in that of the flags or of the
    // assignments above: copies come first although orientation was filled in first.
    QCOMPARE(printing.applied, (Applied{{PrinterSetting::Copies, 3},
                                        {PrinterSetting::Orientation, 2},
                                        {PrinterSetting::PaperSize, 9},
                                        {PrinterSetting::ColorMode, 1},
                                        {PrinterSetting::PaperBin, 7}}));
}

void TestEpCmDlg::printerDialogOnPrintToFile()
{
    QtPrintingService printing;
    // The controls used below belong to printing into a file, so this is checked before anything
    // else.
    QCOMPARE(printing.printer().outputFormat(), QPrinter::PdfFormat);
    LoadedComponent loaded;
    loaded.component.setPrintingService(&printing);
    const QString output = pathOf("out.pdf");
    driver_->next<QPrintDialog>([&output](QPrintDialog *dialog) {
        // The controls are found by the object names that Qt's own dialog gives them.
        dialog->findChild<QLineEdit *>("filename")->setText(output);
        dialog->findChild<QSpinBox *>("copies")->setValue(3);
        dialog->findChild<QRadioButton *>("grayscale")->setChecked(true);
        dialog->accept();
    });
    loaded.component.ShowPrinter();
    QCOMPARE(printing.printer().copyCount(), 3);
    QCOMPARE(printing.printer().colorMode(), QPrinter::GrayScale);
    // The file chosen is where the printer prints; nothing is printed yet.
    QCOMPARE(printing.printer().outputFileName(), output);
    QVERIFY(!QFile::exists(output));
}

void TestEpCmDlg::pageSetupOnTheCurrentPrinter_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed: the printer takes the page") << true;
    QTest::newRow("cancelled: the printer stays") << false;
}

void TestEpCmDlg::pageSetupOnTheCurrentPrinter()
{
    QFETCH(bool, confirmed);
    QtPrintingService printing;
    // A known starting margin on each side, so the value the dialog offers can be checked exactly.
    printing.printer().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    LoadedComponent loaded;
    loaded.component.setPrintingService(&printing);
    QString unit;
    qreal offeredLeft = 0;
    driver_->next<QPageSetupDialog>([&](QPageSetupDialog *dialog) {
        auto *left = dialog->findChild<QDoubleSpinBox *>("leftMargin");
        QVERIFY(left);
        offeredLeft = left->value();
        unit = dialog->findChild<QComboBox *>("unitCombo")->currentText();
        // From the offered 10 this gives 25, which is what the confirmed row expects in
        // millimetres.
        left->setValue(offeredLeft * 2.5);
        dialog->findChild<QRadioButton *>("landscape")->click();
        if (confirmed)
            dialog->accept();
        else
            dialog->reject();
    });
    loaded.component.ShowPageSetup();
    QCOMPARE(unit, QString("Миллиметры (мм)"));
    QCOMPARE(offeredLeft, 10.0);
    // Read after the call, so it shows what reached the printer: 25 and landscape when confirmed,
    // still 10 and portrait when cancelled.
    const QPageLayout layout = printing.printer().pageLayout();
    QCOMPARE(layout.orientation(), confirmed ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(layout.margins(QPageLayout::Millimeter).left(), confirmed ? 25.0 : 10.0);
}

void TestEpCmDlg::printerDialogOnFakeService()
{
    FakePrintingService printing;
    // Orientation is the only setting this printer can report, and the value 2 has to show up in
    // the dialog as landscape.
    printing.settings = {{PrinterSetting::Orientation, 2}};
    LoadedComponent loaded;
    loaded.component.setPrintingService(&printing);
    const QString output = pathOf("out.pdf");
    bool landscapeOffered = false;
    driver_->next<QPrintDialog>([&](QPrintDialog *dialog) {
        landscapeOffered = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        dialog->findChild<QLineEdit *>("filename")->setText(output);
        dialog->findChild<QSpinBox *>("copies")->setValue(2);
        dialog->accept();
    });
    loaded.component.ShowPrinter();
    QVERIFY(landscapeOffered);
    QVERIFY(printing.madeCurrent.isEmpty()); // print to file is none of the installed
    // Keeps the loop at the end from passing on a list that is empty or nearly so.
    QVERIFY(printing.applied.size() >= 3);
    QCOMPARE(printing.applied.at(0), std::pair(PrinterSetting::Copies, qint16(2)));
    QVERIFY(printing.applied.contains(std::pair(PrinterSetting::Orientation, qint16(2))));
    // Strictly rising order also means that no setting is applied twice.
    for (qsizetype i = 1; i < printing.applied.size(); ++i)
        QVERIFY(printing.applied.at(i - 1).first < printing.applied.at(i).first);
}

TESSARIN_TEST_MAIN(TestEpCmDlg)
#include "tst_epcmdlg.moc"
