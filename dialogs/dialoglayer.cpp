/*
 * Shows Qt's font, file, colour, page setup and print dialogs for callers that describe them with
 * Windows-style records. Each entry function fills a dialog from its record, runs it modally and
 * writes the choice back when the user confirms; on cancel the record stays as it was, except for
 * the custom colours. The helpers convert between the two sides: NUL-separated strings and lists,
 * pixel heights and points, device modes and printer settings. Nothing is printed here, as the
 * QPrinter is local and only the records carry the choice out.
 */
#include "dialogs/dialoglayer.h"

#include "core/colouring/colourvalue.h"
#include "dialogs/filedialogsetup.h"
#include "dialogs/fontdialog.h"
#include "dialogs/printersettings.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Logical units of the font records: pixels at 96 dots per inch.
constexpr double logicalDpi = 96.0;
// With 96 dots per inch a height of 16 pixels is 16 * 72 / 96 = 12 points.
constexpr double pointsPerInch = 72.0;

// A dialog that refuses to be confirmed while the check returns a reason.
template<typename Dialog>
class CheckedDialog final : public Dialog
{
public:
    using Check = std::function<QString(Dialog &)>;

    // The arguments after the check go to the dialog's own constructor in its order, the owner
    // last in both uses here.
    template<typename... Args>
    explicit CheckedDialog(Check check, Args &&...args)
        : Dialog(std::forward<Args>(args)...)
        , check_(std::move(check))
    {
    }

    // QDialog's accept() and reject() both end here, so this one override covers the ways of
    // confirming. Returning without calling the base keeps the dialog open with the user's input
    // intact. A cancel is not checked, so the user can get out whatever the fields hold.
    void done(int result) override
    {
        if (result == QDialog::Accepted) {
            const QString refusal = check_(*this);
            if (!refusal.isEmpty()) {
                // this-> is required: windowTitle() comes from a base that depends on the template
                // parameter and would not be found by its bare name.
                QMessageBox::warning(this, this->windowTitle(), refusal);
                return;
            }
        }
        Dialog::done(result);
    }

private:
    // The checks used here capture the record by reference, so a dialog must not outlive the call
    // that was given the record.
    Check check_;
};

QString upToNul(const QString &text)
{
    // Without a NUL indexOf() gives -1, and left() with a negative count returns the whole text.
    return text.left(text.indexOf(QChar(0)));
}

// The installed family of that name or, failing that, of its first
// installed substitute, as the font list spells it.
QString installedFamily(const QString &family)
{
    const QStringList installed = QFontDatabase::families();
    const QStringList candidates = QStringList{family} + QFont::substitutes(family);
    // The outer loop runs over the candidates, so the wanted family wins over its substitutes
    // wherever it stands in the installed list.
    for (const QString &candidate : candidates) {
        for (const QString &name : installed) {
            if (name.compare(candidate, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return family;
}

// The family's style nearest the weight, with or without italic; the font
// list knows its styles only by these names.
QString installedStyle(const QString &family, int weight, bool italic)
{
    QString nearest;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const QString &style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight);
        // A strict comparison keeps the first of two equally near styles. For weight 600 with
        // styles of 400 and 700 the distances are 200 and 100, and the 700 one is taken. With no
        // style of that slant the result is empty.
        if (distance < nearestDistance) {
            nearest = style;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The sign of the height is ignored and the size rounded to whole points: -15 gives 11.25, hence
// 11. A height or weight of zero leaves the default font's value. The style name is set last
// because it is looked up from the family, weight and slant set before it.
QFont fontOf(const LogFont &description)
{
    QFont font(installedFamily(description.faceName()));
    if (description.lfHeight != 0)
        font.setPointSize(int(std::lround(std::abs(description.lfHeight) * pointsPerInch / logicalDpi)));
    if (description.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(description.lfWeight, 1, 1000)));
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    font.setStyleName(installedStyle(font.family(), font.weight(), font.italic()));
    return font;
}

void describe(const QFont &font, LogFont &description)
{
    // Negative by the LOGFONT convention, where that means the height of the characters rather
    // than of the cell. Whole points survive the round trip: 11 points become 14.67, stored as
    // -15, which fontOf() reads as 11 again.
    description.lfHeight = -qint32(std::lround(font.pointSizeF() * logicalDpi / pointsPerInch));
    description.lfWeight = font.weight();
    description.lfItalic = font.italic() ? 1 : 0;
    description.lfUnderline = font.underline() ? 1 : 0;
    description.lfStrikeOut = font.strikeOut() ? 1 : 0;
    description.setFaceName(font.family());
}

// The "description|patterns|..." pairs of a "description NUL patterns NUL ..." filter.
QString barredFilter(const QString &filter)
{
    // The closing NULs leave empty parts at the end, which would become stray bars:
    // "HTML\0*.html\0\0" splits into four parts, of which two remain to give "HTML|*.html".
    QStringList parts = filter.split(QChar(0));
    while (!parts.isEmpty() && parts.constLast().isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char('|'));
}

// One path, or the folder and the names, each ended by a NUL, then a NUL.
QString fileList(const QStringList &paths)
{
    // Needs at least one path. "/a/x" and "/a/y" give "/a\0x\0y\0\0"; the folder is taken from the
    // first path and stands for the rest.
    const QChar nul(0);
    if (paths.size() == 1)
        return paths.constFirst() + nul + nul;
    QString list = QFileInfo(paths.constFirst()).absolutePath() + nul;
    for (const QString &path : paths)
        list += QFileInfo(path).fileName() + nul;
    return list + nul;
}

// Writes text over the start of a fixed-length buffer when it fits.
void writeInto(QString &buffer, const QString &text)
{
    // The buffer keeps its length, and what lay behind the text stays there, so readers must stop
    // at the NUL. A text that is too long leaves the buffer untouched.
    if (text.size() <= buffer.size())
        buffer.replace(0, text.size(), text);
}

QString fileRefusal(QFileDialog &dialog, const OpenFileNameRecord &record)
{
    const QStringList paths = dialog.selectedFiles();
    // Comes first because fileList() and constFirst() below need a path.
    if (paths.isEmpty())
        return QStringLiteral("Не выбран ни один файл.");
    // The size includes the closing NULs, so a path of 8 characters needs a buffer of 10. Refusing
    // here, while the dialog is still open, ensures that writeInto() later has room for the list.
    if (fileList(paths).size() > record.lpstrFile.size())
        return QStringLiteral("Слишком длинное имя файла или слишком много файлов.");
    if (record.Flags & OFN_PATHMUSTEXIST) {
        const QString folder = QFileInfo(paths.constFirst()).absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("Папка «%1» не существует.").arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

bool showFileDialog(OpenFileNameRecord &record, QFileDialog::AcceptMode mode)
{
    CheckedDialog<QFileDialog> dialog(
        [&record](QFileDialog &d) { return fileRefusal(d, record); }, record.hwndOwner);
    FileDialogSetup::prepare(dialog);
    dialog.setAcceptMode(mode);
    if (record.Flags & OFN_ALLOWMULTISELECT)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (record.Flags & OFN_FILEMUSTEXIST)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(record.Flags & OFN_OVERWRITEPROMPT));

    const QStringList filters = FileDialogSetup::setFilter(dialog, barredFilter(record.lpstrFilter));
    if (!filters.isEmpty()) {
        // The record counts filters from 1 and the list from 0. An index of 0 or one past the end
        // falls back to the first filter.
        dialog.selectNameFilter(filters.value(record.nFilterIndex - 1, filters.constFirst()));
    }
    if (const QString title = upToNul(record.lpstrTitle); !title.isEmpty())
        dialog.setWindowTitle(title);
    if (const QString folder = upToNul(record.lpstrInitialDir); !folder.isEmpty())
        dialog.setDirectory(folder);
    // Trailing blanks only pad the buffer.
    static const QRegularExpression trailingBlanks(QStringLiteral(" +$"));
    // Set after the folder, since a name with a full path moves the dialog to its own folder and
    // so prevails.
    if (const QString name = upToNul(record.lpstrFile).remove(trailingBlanks); !name.isEmpty())
        dialog.selectFile(name);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList paths = dialog.selectedFiles();
    writeInto(record.lpstrFile, fileList(paths));
    writeInto(record.lpstrFileTitle, QFileInfo(paths.constFirst()).fileName() + QChar(0));
    if (!filters.isEmpty())
        record.nFilterIndex = qint32(FileDialogSetup::selectedFilter(dialog, filters) + 1);
    return true;
}

// Makes the first of the printers named that is installed current.
void selectPrinter(QPrinter &printer, const QStringList &wanted)
{
    // If none of the names is installed, the printer stays the one QPrinter chose itself.
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    for (const QString &name : wanted) {
        if (installed.contains(name)) {
            printer.setPrinterName(name);
            return;
        }
    }
}

// The printer that the records name.
void selectPrinter(QPrinter &printer, const PrintDlgRecord &record)
{
    // The device names are tried before the device mode, so they win when the two name different
    // installed printers.
    QStringList wanted;
    if (record.hDevNames)
        wanted << record.hDevNames->nameAt(record.hDevNames->wDeviceOffset);
    if (record.hDevMode)
        wanted << upToNul(record.hDevMode->dmDeviceName);
    selectPrinter(printer, wanted);
}

// Sets what the device mode holds on the printer, as far as it takes it.
void applyDevMode(QPrinter &printer, const DevMode *mode)
{
    if (!mode)
        return;
    for (const DevModeField &field : devModeFields) {
        // A field counts only when its bit is set; the value of an unmarked one is meaningless and
        // must not reach the printer.
        if (mode->dmFields & field.bit)
            writePrinterSetting(printer, field.setting, mode->*field.member);
    }
}

// The printer's settings of those kinds (all when none are named) that it can tell.
std::unique_ptr<DevMode> devModeOf(const QPrinter &printer, std::initializer_list<PrinterSetting> only = {})
{
    auto mode = std::make_unique<DevMode>();
    mode->dmDeviceName = printer.printerName();
    for (const DevModeField &field : devModeFields) {
        if (only.size() > 0 && std::find(only.begin(), only.end(), field.setting) == only.end())
            continue;
        // A setting the printer cannot tell leaves its bit clear, so applyDevMode() will skip it
        // later. Both directions walk the same table, which keeps bits and members matched.
        if (const auto value = readPrinterSetting(printer, field.setting)) {
            (*mode).*field.member = *value;
            mode->dmFields |= field.bit;
        }
    }
    return mode;
}

} // namespace

namespace DialogLayer {

bool ChooseFont(ChooseFontRecord &record)
{
    const auto refusal = [&record](FontDialog &dialog) {
        const int size = dialog.currentFont().pointSize();
        // Both limits are allowed sizes: with 8 and 72, 8 and 72 pass while 7 and 73 are refused.
        if ((record.Flags & CF_LIMITSIZE) && (size < record.nSizeMin || size > record.nSizeMax))
            return QStringLiteral("Размер должен быть от %1 до %2 пунктов.")
                .arg(record.nSizeMin)
                .arg(record.nSizeMax);
        return QString();
    };
    const bool effects = record.Flags & CF_EFFECTS;
    CheckedDialog<FontDialog> dialog(refusal, effects, record.hwndOwner);
    if (record.Flags & CF_LIMITSIZE)
        dialog.limitSizes(record.nSizeMin, record.nSizeMax);
    if ((record.Flags & CF_INITTOLOGFONTSTRUCT) && record.lpLogFont)
        dialog.setCurrentFont(fontOf(*record.lpLogFont));
    dialog.setCurrentColour(record.rgbColors);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    if (record.lpLogFont)
        describe(chosen, *record.lpLogFont);
    // In tenths of a point: 12 points are stored as 120.
    record.iPointSize = qint32(std::lround(chosen.pointSizeF() * 10));
    if (effects)
        record.rgbColors = dialog.currentColour();
    return true;
}

bool GetOpenFileName(OpenFileNameRecord &record)
{
    return showFileDialog(record, QFileDialog::AcceptOpen);
}

bool GetSaveFileName(OpenFileNameRecord &record)
{
    return showFileDialog(record, QFileDialog::AcceptSave);
}

bool ChooseColor(ChooseColorRecord &record)
{
    if (record.lpCustColors) {
        // QColorDialog keeps its custom colours for the whole application, so the record's are
        // loaded before showing the dialog and read back afterwards.
        for (int i = 0; i < int(record.lpCustColors->size()); ++i)
            QColorDialog::setCustomColor(i, ColourValue::toColor(record.lpCustColors->at(std::size_t(i))));
    }
    QColorDialog dialog(record.hwndOwner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (record.Flags & CC_RGBINIT)
        dialog.setCurrentColor(ColourValue::toColor(record.rgbResult));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Done after a cancel too: colours the user mixed are kept even if none was chosen.
    if (record.lpCustColors) {
        for (int i = 0; i < int(record.lpCustColors->size()); ++i)
            (*record.lpCustColors)[std::size_t(i)] = ColourValue::fromColor(QColorDialog::customColor(i));
    }
    if (confirmed)
        record.rgbResult = ColourValue::fromColor(dialog.selectedColor());
    return confirmed;
}

bool PageSetupDlg(PageSetupRecord &record)
{
    QPrinter printer;
    if (record.hDevMode)
        selectPrinter(printer, {upToNul(record.hDevMode->dmDeviceName)});
    // The printer is selected first, so that the settings are made on the one the record names.
    applyDevMode(printer, record.hDevMode.get());
    if ((record.Flags & PSD_MARGINS) && (record.Flags & PSD_INHUNDREDTHSOFMILLIMETERS))
        printer.setPageMargins(marginsOf(record.rtMargin), QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, record.hwndOwner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The device mode is replaced by a new one in which only these two kinds can be marked.
    record.hDevMode = devModeOf(printer, {PrinterSetting::Orientation, PrinterSetting::PaperSize});
    record.rtMargin = marginRectOf(printer.pageLayout());
    return true;
}

bool PrintDlg(PrintDlgRecord &record)
{
    QPrinter printer;
    selectPrinter(printer, record);
    applyDevMode(printer, record.hDevMode.get());
    // A printer that prints to a file offers the file its port names.
    if (record.hDevNames && printer.outputFormat() == QPrinter::PdfFormat) {
        const DevNames &names = *record.hDevNames;
        // The offset is checked before the name is read, and an empty port sets no file name.
        if (names.isWholeAt(names.wOutputOffset) && !names.nameAt(names.wOutputOffset).isEmpty())
            printer.setOutputFileName(names.nameAt(names.wOutputOffset));
    }
    QPrintDialog dialog(&printer, record.hwndOwner);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // Names no kinds, so whatever the printer can tell is recorded, unlike after page setup.
    record.hDevMode = devModeOf(printer);
    record.hDevNames = std::make_unique<DevNames>(
        DevNames::from(printerDriverName(printer), printer.printerName(), printerPort(printer)));
    return true;
}

} // namespace DialogLayer
