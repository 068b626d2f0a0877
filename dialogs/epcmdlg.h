#pragma once
// The program's own dialog component: open, save, font, colour, page-setup
// and printer dialogs behind properties, each modal over the component's
// window; a small control of fixed size that a form hosts.

#include "core/dialogs/dialogerror.h"
#include "core/dialogs/fontchoice.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class PrintingService;
class PropertyBag;
struct OpenFileNameRecord;

class epCmDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize sizeTwips{375, 360};

    explicit epCmDlg(QWidget *parent = nullptr);
    ~epCmDlg() override;

    // The files of the last confirmed open or save dialog; unset before the first.
    std::optional<QStringList> cFileName;
    std::optional<QStringList> cFileTitle;

    bool CancelError() const { return cancelError_; }
    void setCancelError(bool New_CancelError);
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool New_MultiSelect);
    QString DefaultFilename() const { return defaultFilename_; }
    void setDefaultFilename(const QString &New_Filename);
    QString DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString &New_DialogTitle);
    QString InitialDir() const { return initialDir_; }
    void setInitialDir(const QString &New_InitialDir);
    QString Filter() const { return filter_; }
    void setFilter(const QString &New_Filter);
    qint16 FilterIndex() const { return filterIndex_; }
    void setFilterIndex(qint16 New_FilterIndex);
    QString FontName() const { return font_.name; }
    void setFontName(const QString &New_FontName) { font_.name = New_FontName; }
    qint16 FontSize() const { return font_.size; }
    void setFontSize(qint16 New_FontSize) { font_.size = New_FontSize; }
    quint32 FontColor() const { return font_.colour; }
    void setFontColor(quint32 New_FontColor) { font_.colour = New_FontColor; }
    bool FontBold() const { return font_.bold; }
    void setFontBold(bool New_FontBold) { font_.bold = New_FontBold; }
    bool FontItalic() const { return font_.italic; }
    void setFontItalic(bool New_FontItalic) { font_.italic = New_FontItalic; }
    bool FontUnderline() const { return font_.underline; }
    void setFontUnderline(bool New_FontUnderline) { font_.underline = New_FontUnderline; }
    bool FontStrikeThru() const { return font_.strikeThru; }
    void setFontStrikeThru(bool New_FontStrikeThru) { font_.strikeThru = New_FontStrikeThru; }

    // Each returns empty but ShowColor, which returns the chosen colour
    // (0x00BBGGRR). A cancelled dialog throws DialogError while CancelError
    // is set and otherwise changes nothing.
    std::optional<quint32> ShowOpen() { return show(Dialog::Open).raised(); }
    std::optional<quint32> ShowSave() { return show(Dialog::Save).raised(); }
    std::optional<quint32> ShowFont() { return show(Dialog::Font).raised(); }
    std::optional<quint32> ShowColor() { return show(Dialog::Color).raised(); }
    std::optional<quint32> ShowPageSetup() { return show(Dialog::PageSetup).raised(); }
    std::optional<quint32> ShowPrinter() { return show(Dialog::Printer).raised(); }

    // The same for callers within the program, which take the error as a
    // value rather than have it raised.
    enum class Dialog { Open, Save, Font, Color, PageSetup, Printer };
    DialogOutcome show(Dialog dialog);

    // Host events: first placement on a form, loading and saving the form.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // The printers ShowPrinter works on; Qt's own unless set.
    void setPrintingService(PrintingService *service) { printing_ = service; }

signals:
    // A stored setting changed; the name is the one it is stored under.
    void PropertyChanged(const QString &name);

private:
    struct StoredSetting;
    static const std::array<StoredSetting, 7> &storedSettings();

    // Sets a stored setting and tells the host under its stored name.
    template <typename T>
    void store(T &setting, const T &value, const char *storedName);
    // A dismissed dialog: an error while CancelError is set.
    DialogOutcome cancelled() const;
    DialogOutcome showFileDialog(OpenFileNameRecord &record, bool (*showDialog)(OpenFileNameRecord &));
    DialogOutcome showOpen();
    DialogOutcome showSave();
    DialogOutcome showFont();
    DialogOutcome showColor();
    DialogOutcome showPageSetup();
    DialogOutcome showPrinter();
    PrintingService &printingService();

    bool cancelError_ = false;
    QString defaultFilename_;
    QString dialogTitle_;
    QString initialDir_;
    QString filter_;
    qint16 filterIndex_ = 0;
    bool multiSelect_ = false;
    FontChoice font_;
    PrintingService *printing_ = nullptr;
    std::unique_ptr<PrintingService> ownPrinting_;
};
