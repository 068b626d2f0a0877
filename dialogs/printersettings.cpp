/*
 * Translates between QPrinter's settings and the 16-bit numbers of a Windows device mode.
 * Enumerated settings go through lookup tables used in both directions, while copies, resolution
 * and paper size are range-checked numbers. A write is judged by reading the setting back, so the
 * read and write switches must agree on each setting. The margin helpers convert between
 * millimetres and hundredths of them.
 */
#include "dialogs/printersettings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Pairs of a Qt value and its device-mode number. The template parameter Qt stands for the enum
// type and hides the namespace of that name here.
template<typename Qt, std::size_t N>
using CodeTable = std::array<std::pair<Qt, qint16>, N>;

constexpr CodeTable<QPrinter::DuplexMode, 3> duplexCodes{{
    {QPrinter::DuplexNone, 1}, {QPrinter::DuplexLongSide, 2}, {QPrinter::DuplexShortSide, 3},
}};
constexpr CodeTable<QPageLayout::Orientation, 2> orientationCodes{{
    {QPageLayout::Portrait, 1}, {QPageLayout::Landscape, 2},
}};
constexpr CodeTable<QPrinter::ColorMode, 2> colourCodes{{
    {QPrinter::GrayScale, 1}, {QPrinter::Color, 2},
}};
// The numbers are not continuous: 12 and 13 have no entry, so valueOf() gives nothing for them and
// the printer's source stays unchanged.
constexpr CodeTable<QPrinter::PaperSource, 13> binCodes{{
    {QPrinter::OnlyOne, 1}, {QPrinter::Lower, 2}, {QPrinter::Middle, 3}, {QPrinter::Manual, 4},
    {QPrinter::Envelope, 5}, {QPrinter::EnvelopeManual, 6}, {QPrinter::Auto, 7},
    {QPrinter::Tractor, 8}, {QPrinter::SmallFormat, 9}, {QPrinter::LargeFormat, 10},
    {QPrinter::LargeCapacity, 11}, {QPrinter::Cassette, 14}, {QPrinter::FormSource, 15},
}};

// A value outside the table gives an empty result: QPrinter::DuplexAuto, for one, has no entry in
// duplexCodes.
template<typename Qt, std::size_t N>
std::optional<qint16> codeOf(const CodeTable<Qt, N> &table, Qt value)
{
    for (const auto &[qtValue, code] : table) {
        if (qtValue == value)
            return code;
    }
    return std::nullopt;
}

template<typename Qt, std::size_t N>
std::optional<Qt> valueOf(const CodeTable<Qt, N> &table, qint16 code)
{
    for (const auto &[qtValue, tableCode] : table) {
        if (tableCode == code)
            return qtValue;
    }
    return std::nullopt;
}

// Keeps a value between 1 and 32767. Without the upper check 40000 would turn negative in the
// cast.
std::optional<qint16> positive(int value)
{
    if (value <= 0 || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

// Sets what the printer takes; whether it kept the value is read back.
void trySet(QPrinter &printer, PrinterSetting setting, qint16 value)
{
    switch (setting) {
    case PrinterSetting::Copies:
        if (value > 0)
            printer.setCopyCount(value);
        break;
    case PrinterSetting::Duplex:
        if (const auto mode = valueOf(duplexCodes, value))
            printer.setDuplex(*mode);
        break;
    case PrinterSetting::Orientation:
        if (const auto orientation = valueOf(orientationCodes, value))
            printer.setPageOrientation(*orientation);
        break;
    case PrinterSetting::PaperSize:
        // QPageSize::id() answers Custom for a number it does not know, and the page size is then
        // left alone.
        if (const QPageSize::PageSizeId id = QPageSize::id(int(value)); id != QPageSize::Custom)
            printer.setPageSize(QPageSize(id));
        break;
    case PrinterSetting::PrintQuality:
        // For this setting the number is taken as a resolution in dots per inch; zero and negative
        // numbers are ignored.
        if (value > 0)
            printer.setResolution(value);
        break;
    case PrinterSetting::ColorMode:
        if (const auto mode = valueOf(colourCodes, value))
            printer.setColorMode(*mode);
        break;
    case PrinterSetting::PaperBin:
        if (const auto source = valueOf(binCodes, value))
            printer.setPaperSource(*source);
        break;
    }
}

} // namespace

std::optional<qint16> readPrinterSetting(const QPrinter &printer, PrinterSetting setting)
{
    switch (setting) {
    case PrinterSetting::Copies:
        return positive(printer.copyCount());
    case PrinterSetting::Duplex:
        return codeOf(duplexCodes, printer.duplex());
    case PrinterSetting::Orientation:
        return codeOf(orientationCodes, printer.pageLayout().orientation());
    case PrinterSetting::PaperSize:
        // windowsId() gives 0 for a size without a Windows number, which positive() turns into an
        // empty result. A4 reads as 9.
        return positive(QPageSize::windowsId(printer.pageLayout().pageSize().id()));
    case PrinterSetting::PrintQuality:
        return positive(printer.resolution());
    case PrinterSetting::ColorMode:
        return codeOf(colourCodes, printer.colorMode());
    case PrinterSetting::PaperBin:
        return codeOf(binCodes, printer.paperSource());
    }
    return std::nullopt;
}

// An empty reading never equals the value, so it counts as a refusal. Writing 0 copies sets
// nothing; the count still reads at least 1, and the result is false. A value the printer already
// had gives true.
bool writePrinterSetting(QPrinter &printer, PrinterSetting setting, qint16 value)
{
    trySet(printer, setting, value);
    return readPrinterSetting(printer, setting) == value;
}

QString printerDriverName(const QPrinter &printer)
{
    return QPrinterInfo::printerInfo(printer.printerName()).makeAndModel();
}

QString printerPort(const QPrinter &printer)
{
    // For PDF output the target file name takes the place of a port.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return QPrinterInfo::printerInfo(printer.printerName()).location();
}

MarginRect marginRectOf(const QPageLayout &layout)
{
    const QMarginsF millimetres = layout.margins(QPageLayout::Millimeter);
    // Rounds to the nearest whole number, because a product such as 12.7 * 100 may fall just under
    // it in floating point and truncation would lose a unit. 25.4 mm becomes 2540.
    const auto hundredths = [](qreal value) { return qint32(std::lround(value * 100)); };
    return {hundredths(millimetres.left()), hundredths(millimetres.top()),
            hundredths(millimetres.right()), hundredths(millimetres.bottom())};
}

// The reverse of marginRectOf(): 2540 gives 25.4 mm.
QMarginsF marginsOf(const MarginRect &margins)
{
    return QMarginsF(margins.left, margins.top, margins.right, margins.bottom) / 100.0;
}
