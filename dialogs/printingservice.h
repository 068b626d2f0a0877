#pragma once
// The host's printing service: the current printer with its names and
// settings, and the installed printers that can be made current.

#include "dialogs/printersettings.h"

#include <QPrinter>
#include <QStringList>

class PrintingService
{
public:
    virtual ~PrintingService() = default;

    virtual QString deviceName() const = 0;
    virtual QString driverName() const = 0;
    virtual QString port() const = 0;
    // Empty when the current printer cannot tell.
    virtual std::optional<qint16> setting(PrinterSetting setting) const = 0;
    // False when the current printer refuses the value.
    virtual bool applySetting(PrinterSetting setting, qint16 value) = 0;
    // Device names of the installed printers.
    virtual QStringList installedPrinters() const = 0;
    virtual void makeCurrent(int index) = 0;
    // The port a printer dialog chose; for a printer that prints to a file,
    // that file.
    virtual void choosePort(const QString &port) = 0;
    // The page's margins in hundredths of a millimetre; false when the
    // current printer refuses them.
    virtual MarginRect margins() const = 0;
    virtual bool applyMargins(const MarginRect &margins) = 0;
};

// The current printer's device name, orientation, paper size and duplex
// setting, as far as it can tell them.
DevMode proposedDevMode(const PrintingService &printing);
// Makes current the installed printer the device mode names (compared in
// upper case, the last match winning) unless it is current already, then
// applies the mode's settings in device-mode order, skipping refused ones.
void applyChosenDevMode(PrintingService &printing, const DevMode &chosen);
// Applies the mode's settings to the current printer in device-mode order,
// skipping refused ones.
void applyDevModeSettings(PrintingService &printing, const DevMode &chosen);

// The printers Qt knows; with none installed the current one prints to a file.
class QtPrintingService final : public PrintingService
{
public:
    QString deviceName() const override;
    QString driverName() const override;
    QString port() const override;
    std::optional<qint16> setting(PrinterSetting setting) const override;
    bool applySetting(PrinterSetting setting, qint16 value) override;
    QStringList installedPrinters() const override;
    void makeCurrent(int index) override;
    void choosePort(const QString &port) override;
    MarginRect margins() const override;
    bool applyMargins(const MarginRect &margins) override;

    QPrinter &printer() { return printer_; }

private:
    QPrinter printer_;
};
