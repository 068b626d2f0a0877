/*
 * Each show method fills a record from the component's settings, passes it to DialogLayer and,
 * only after the user confirms, copies the result into the component, the returned outcome or the
 * printing service. A dismissed dialog ends in cancelled(), which decides between an error and an
 * empty outcome. The seven stored settings go through one table, which supplies their defaults and
 * drives loading and saving; the font choice is kept outside it.
 */
#include "dialogs/epcmdlg.h"

#include "core/dialogs/dialogerror.h"
#include "core/dialogs/filedialogtext.h"
#include "core/dialogs/propertybag.h"
#include "core/layout/twips.h"
#include "dialogs/dialoglayer.h"
#include "dialogs/printingservice.h"

namespace {

constexpr QChar nul(u'\0');
// Both lengths leave out the closing nul, which nulPadded() adds on top.
constexpr int singleFileLength = 260;
constexpr int multiFileLength = 9999;

// The description every font dialog opens on.
LogFont startingFont()
{
    LogFont font;
    font.lfHeight = 13;
    font.lfWeight = 400;
    font.lfCharSet = 1;         // DEFAULT_CHARSET
    font.lfPitchAndFamily = 16; // default pitch, roman family
    font.setFaceName(QStringLiteral("Arial"));
    return font;
}

// Fills text up to length and closes it with a nul: "a.txt" with length 260 gives 5 characters,
// 255 of padding and the nul, 261 in all. The text must not be longer than length, which the
// callers check first.
QString nulPadded(const QString &text, int length, QChar padding)
{
    return text + QString(length - text.size(), padding) + nul;
}

} // namespace

// One row of the settings table. The functions are plain pointers, so the lambdas in the table
// can't capture anything and get the component as an argument.
struct epCmDlg::StoredSetting
{
    const char *name;
    QVariant defaultValue;
    QVariant (*get)(const epCmDlg &);
    void (*set)(epCmDlg &, const QVariant &);
};

// InitProperties(), ReadProperties() and WriteProperties() all walk this table, so a new setting
// needs a row here and the array size raised here and in the header. A size larger than the number
// of rows would leave rows with null function pointers. The row setters write the members
// directly, so setting defaults or loading emits no PropertyChanged.
const std::array<epCmDlg::StoredSetting, 7> &epCmDlg::storedSettings()
{
    static const std::array<StoredSetting, 7> settings{{
        {"CancelError", false, [](const epCmDlg &c) { return QVariant(c.cancelError_); },
         [](epCmDlg &c, const QVariant &v) { c.cancelError_ = v.toBool(); }},
        {"DefaultFilename", QString(), [](const epCmDlg &c) { return QVariant(c.defaultFilename_); },
         [](epCmDlg &c, const QVariant &v) { c.defaultFilename_ = v.toString(); }},
        {"DialogTitle", QString(), [](const epCmDlg &c) { return QVariant(c.dialogTitle_); },
         [](epCmDlg &c, const QVariant &v) { c.dialogTitle_ = v.toString(); }},
        {"InitialDir", QString(), [](const epCmDlg &c) { return QVariant(c.initialDir_); },
         [](epCmDlg &c, const QVariant &v) { c.initialDir_ = v.toString(); }},
        {"Filter", QString(), [](const epCmDlg &c) { return QVariant(c.filter_); },
         [](epCmDlg &c, const QVariant &v) { c.filter_ = v.toString(); }},
        {"FilterIndex", QVariant::fromValue(qint16(1)),
         [](const epCmDlg &c) { return QVariant::fromValue(c.filterIndex_); },
         [](epCmDlg &c, const QVariant &v) { c.filterIndex_ = v.value<qint16>(); }},
        {"MultiSelect", false, [](const epCmDlg &c) { return QVariant(c.multiSelect_); },
         [](epCmDlg &c, const QVariant &v) { c.multiSelect_ = v.toBool(); }},
    }};
    return settings;
}

epCmDlg::epCmDlg(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Twips::toPixels(sizeTwips));
}

// Defined here because the header only forward-declares PrintingService, and the unique_ptr needs
// the complete type to delete it.
epCmDlg::~epCmDlg() = default;

// Emits even when the new value equals the old one. The name passed in must match the setting's
// row in storedSettings().
template <typename T>
void epCmDlg::store(T &setting, const T &value, const char *storedName)
{
    setting = value;
    emit PropertyChanged(QLatin1String(storedName));
}

void epCmDlg::setCancelError(bool New_CancelError)
{
    store(cancelError_, New_CancelError, "CancelError");
}

void epCmDlg::setMultiSelect(bool New_MultiSelect)
{
    store(multiSelect_, New_MultiSelect, "MultiSelect");
}

void epCmDlg::setDefaultFilename(const QString &New_Filename)
{
    store(defaultFilename_, New_Filename, "DefaultFilename");
}

void epCmDlg::setDialogTitle(const QString &New_DialogTitle)
{
    store(dialogTitle_, New_DialogTitle, "DialogTitle");
}

void epCmDlg::setInitialDir(const QString &New_InitialDir)
{
    store(initialDir_, New_InitialDir, "InitialDir");
}

void epCmDlg::setFilter(const QString &New_Filter)
{
    store(filter_, New_Filter, "Filter");
}

void epCmDlg::setFilterIndex(qint16 New_FilterIndex)
{
    store(filterIndex_, New_FilterIndex, "FilterIndex");
}

void epCmDlg::InitProperties()
{
    for (const StoredSetting &setting : storedSettings())
        setting.set(*this, setting.defaultValue);
    // The font has no row in the table, so it is reset by hand; it is neither loaded nor saved
    // with the form.
    font_ = FontChoice{};
    font_.name = QStringLiteral("Arial");
    font_.size = 10;
}

void epCmDlg::ReadProperties(const PropertyBag &bag)
{
    for (const StoredSetting &setting : storedSettings())
        setting.set(*this, bag.ReadProperty(QLatin1String(setting.name), setting.defaultValue));
}

void epCmDlg::WriteProperties(PropertyBag &bag) const
{
    for (const StoredSetting &setting : storedSettings())
        bag.WriteProperty(QLatin1String(setting.name), setting.get(*this), setting.defaultValue);
}

DialogOutcome epCmDlg::show(Dialog dialog)
{
    // Indexed by the enumerator's value, so the entries must stay in the order of Dialog: Color is
    // 3 and picks showColor.
    static constexpr DialogOutcome (epCmDlg::*shows[])() = {
        &epCmDlg::showOpen,  &epCmDlg::showSave,      &epCmDlg::showFont,
        &epCmDlg::showColor, &epCmDlg::showPageSetup, &epCmDlg::showPrinter,
    };
    return (this->*shows[int(dialog)])();
}

// Callers return this before they store anything, so earlier results survive a dismissed dialog.
DialogOutcome epCmDlg::cancelled() const
{
    if (cancelError_)
        return {std::nullopt, DialogError::cancel()};
    return {};
}

// The shared half of open and save: the caller has already set the file buffers and the flags. The
// filter picked in the dialog is not copied back to filterIndex_.
DialogOutcome epCmDlg::showFileDialog(OpenFileNameRecord &record, bool (*showDialog)(OpenFileNameRecord &))
{
    // A copy, so that filter_ stays as it was set whatever the conversion does to its argument.
    QString filter = filter_;
    record.hwndOwner = this;
    record.lpstrFilter = FileDialogText::ConvertFilter(filter) + nul;
    record.nFilterIndex = filterIndex_;
    record.lpstrInitialDir = initialDir_ + nul;
    record.lpstrTitle = dialogTitle_ + nul;
    if (!showDialog(record))
        return cancelled();
    // The chosen paths come back in the same buffer that carried the default file name in.
    const FileDialogText::ChosenFiles files = FileDialogText::ParseFileNames(record.lpstrFile);
    cFileName = files.paths;
    cFileTitle = files.titles;
    return {};
}

DialogOutcome epCmDlg::showOpen()
{
    const int length = multiSelect_ ? multiFileLength : singleFileLength;
    // A name that doesn't fit is refused before a dialog appears, whatever CancelError says:
    // without multiple selection 260 characters pass and 261 don't.
    if (defaultFilename_.size() > length)
        return {std::nullopt, DialogError::invalidArgument()};
    OpenFileNameRecord record;
    if (multiSelect_) {
        record.lpstrFile = nulPadded(defaultFilename_, multiFileLength, u' ');
        record.lpstrFileTitle = nulPadded(QString(), multiFileLength, u' ');
        record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST
                       | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;
    } else {
        record.lpstrFile = nulPadded(defaultFilename_, singleFileLength, nul);
        record.lpstrFileTitle = nulPadded(QString(), singleFileLength, nul);
        record.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    }
    return showFileDialog(record, DialogLayer::GetOpenFileName);
}

DialogOutcome epCmDlg::showSave()
{
    // MultiSelect plays no part in saving, so the single-file limit applies even while it is set.
    if (defaultFilename_.size() > singleFileLength)
        return {std::nullopt, DialogError::invalidArgument()};
    OpenFileNameRecord record;
    record.lpstrFile = nulPadded(defaultFilename_, singleFileLength, nul);
    record.lpstrFileTitle = nulPadded(QString(), singleFileLength, nul);
    record.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    return showFileDialog(record, DialogLayer::GetSaveFileName);
}

DialogOutcome epCmDlg::showFont()
{
    // The record only points at this local, which must live until the choice has been read from
    // it. The dialog opens on this fixed description, not on the font chosen last.
    LogFont description = startingFont();
    ChooseFontRecord record;
    record.hwndOwner = this;
    record.lpLogFont = &description;
    // In tenths of a point, so 12 points.
    record.iPointSize = 120;
    record.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS
                   | CF_LIMITSIZE | CF_FORCEFONTEXIST;
    record.nFontType = REGULAR_FONTTYPE;
    // These bounds count only because CF_LIMITSIZE is among the flags.
    record.nSizeMin = 10;
    record.nSizeMax = 72;
    if (!DialogLayer::ChooseFont(record))
        return cancelled();
    font_ = FontChoice::from(description, record.iPointSize, record.rgbColors);
    return {};
}

DialogOutcome epCmDlg::showColor()
{
    // Made anew, all white, for each call, so custom colours are not carried over to the next
    // dialog.
    std::array<quint32, 16> customColours;
    customColours.fill(0x00FFFFFF);
    ChooseColorRecord record;
    record.hwndOwner = this;
    record.lpCustColors = &customColours;
    if (!DialogLayer::ChooseColor(record))
        return cancelled();
    return {record.rgbResult, std::nullopt};
}

DialogOutcome epCmDlg::showPageSetup()
{
    // On the host's current printer, which the program prints with.
    PrintingService &printing = printingService();
    PageSetupRecord record;
    record.hwndOwner = this;
    record.hDevMode = std::make_unique<DevMode>(proposedDevMode(printing));
    record.rtMargin = printing.margins();
    // Margins travel in hundredths of a millimetre, so 2500 is 25 mm.
    record.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    if (!DialogLayer::PageSetupDlg(record))
        return cancelled();
    // The dialog worked on a proposed copy; the service is changed only from here on, after
    // confirmation.
    applyDevModeSettings(printing, *record.hDevMode);
    printing.applyMargins(record.rtMargin);
    return {};
}

DialogOutcome epCmDlg::showPrinter()
{
    PrintingService &printing = printingService();
    PrintDlgRecord record;
    record.hwndOwner = this;
    record.hDevMode = std::make_unique<DevMode>(proposedDevMode(printing));
    record.hDevNames = std::make_unique<DevNames>(
        DevNames::from(printing.driverName(), printing.deviceName(), printing.port()));
    if (!DialogLayer::PrintDlg(record))
        return cancelled();
    applyChosenDevMode(printing, *record.hDevMode);
    const DevNames &names = *record.hDevNames;
    // The offset is checked before the name is read; if the check fails, choosePort() is not
    // called.
    if (names.isWholeAt(names.wOutputOffset))
        printing.choosePort(names.nameAt(names.wOutputOffset));
    return {};
}

// Makes Qt's service on first need and keeps it for later dialogs. printing_ is what gets used and
// may point to a service set from outside, which the component doesn't own and which must outlive
// its use here; ownPrinting_ holds only the one made here.
PrintingService &epCmDlg::printingService()
{
    if (!printing_) {
        ownPrinting_ = std::make_unique<QtPrintingService>();
        printing_ = ownPrinting_.get();
    }
    return *printing_;
}
