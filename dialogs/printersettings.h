#pragma once
// A QPrinter's settings read and written as device-mode numbers, and the
// device-mode fields that carry them.

#include "core/dialogs/dialogrecords.h"

#include <QMarginsF>

#include <array>
#include <optional>

class QPageLayout;
class QPrinter;

enum class PrinterSetting { Copies, Duplex, Orientation, PaperSize, PrintQuality, ColorMode, PaperBin };

// Empty when the printer has no device-mode number for the setting.
std::optional<qint16> readPrinterSetting(const QPrinter &printer, PrinterSetting setting);
// False when the printer refuses the value.
bool writePrinterSetting(QPrinter &printer, PrinterSetting setting, qint16 value);

QString printerDriverName(const QPrinter &printer);
QString printerPort(const QPrinter &printer);

// A page's margins in hundredths of a millimetre, and back in millimetres.
MarginRect marginRectOf(const QPageLayout &layout);
QMarginsF marginsOf(const MarginRect &margins);

struct DevModeField
{
    PrinterSetting setting;
    qint16 DevMode::*member;
    quint32 bit;
};

// In the order a chosen device mode is applied to a printer.
inline constexpr std::array<DevModeField, 7> devModeFields{{
    {PrinterSetting::Copies, &DevMode::dmCopies, DM_COPIES},
    {PrinterSetting::Duplex, &DevMode::dmDuplex, DM_DUPLEX},
    {PrinterSetting::Orientation, &DevMode::dmOrientation, DM_ORIENTATION},
    {PrinterSetting::PaperSize, &DevMode::dmPaperSize, DM_PAPERSIZE},
    {PrinterSetting::PrintQuality, &DevMode::dmPrintQuality, DM_PRINTQUALITY},
    {PrinterSetting::ColorMode, &DevMode::dmColor, DM_COLOR},
    {PrinterSetting::PaperBin, &DevMode::dmDefaultSource, DM_DEFAULTSOURCE},
}};
