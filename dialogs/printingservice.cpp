/*
 * Moves print settings between a device-mode record and a printing service, and implements that
 * service over a QPrinter. The free functions use only the service's interface and walk the shared
 * field table, so each setting's record member and flag bit are named in one place. The QPrinter
 * side mostly forwards to the printer setting helpers.
 */
#include "dialogs/printingservice.h"

#include <QPrinterInfo>

#include <algorithm>

DevMode proposedDevMode(const PrintingService &printing)
{
    constexpr std::array proposedSettings{PrinterSetting::Orientation, PrinterSetting::PaperSize,
                                          PrinterSetting::Duplex};
    DevMode mode;
    mode.dmDeviceName = printing.deviceName();
    mode.dmFields = DM_ORIENTATION | DM_DUPLEX;
    for (const DevModeField &field : devModeFields) {
        if (std::ranges::find(proposedSettings, field.setting) == proposedSettings.end())
            continue;
        // A setting the printer has no number for leaves the record's initial value in place.
        if (const auto value = printing.setting(field.setting))
            mode.*field.member = *value;
    }
    return mode;
}

void applyChosenDevMode(PrintingService &printing, const DevMode &chosen)
{
    const QString &name = chosen.dmDeviceName;
    // The name may be padded after a zero character, so it is cut there; with none, indexOf()
    // gives -1 and left() keeps the whole name.
    const QString device = name.left(name.indexOf(QChar(0))).toUpper();
    if (printing.deviceName() != device) {
        const QStringList installed = printing.installedPrinters();
        for (int i = 0; i < installed.size(); ++i) {
            if (installed.at(i).toUpper() == device)
                printing.makeCurrent(i);
        }
    }
    // Comes after the switch of printer, so that the settings reach the chosen one.
    applyDevModeSettings(printing, chosen);
}

void applyDevModeSettings(PrintingService &printing, const DevMode &chosen)
{
    for (const DevModeField &field : devModeFields) {
        // Members whose bit is clear are skipped. A refused setting does not stop the ones after
        // it.
        if (chosen.dmFields & field.bit)
            printing.applySetting(field.setting, chosen.*field.member);
    }
}

QString QtPrintingService::deviceName() const
{
    return printer_.printerName();
}

QString QtPrintingService::driverName() const
{
    return printerDriverName(printer_);
}

QString QtPrintingService::port() const
{
    return printerPort(printer_);
}

std::optional<qint16> QtPrintingService::setting(PrinterSetting setting) const
{
    return readPrinterSetting(printer_, setting);
}

bool QtPrintingService::applySetting(PrinterSetting setting, qint16 value)
{
    return writePrinterSetting(printer_, setting, value);
}

QStringList QtPrintingService::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

void QtPrintingService::makeCurrent(int index)
{
    // The list is fetched anew, so the index must still be valid in it.
    printer_.setPrinterName(installedPrinters().at(index));
}

void QtPrintingService::choosePort(const QString &port)
{
    // For other output formats the call has no effect.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        printer_.setOutputFileName(port);
}

MarginRect QtPrintingService::margins() const
{
    return marginRectOf(printer_.pageLayout());
}

bool QtPrintingService::applyMargins(const MarginRect &margins)
{
    return printer_.setPageMargins(marginsOf(margins), QPageLayout::Millimeter);
}
