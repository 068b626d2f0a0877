#pragma once
// The records the dialog layer takes: font, file, colour, page-setup and
// printer requests with the fields and flag values of the Windows dialogs.

#include <QString>

#include <array>
#include <memory>

class QWidget;

// A font description; the face name is at most 31 bytes in the system code
// page and a NUL.
struct LogFont
{
    static constexpr int faceSize = 32;

    qint32 lfHeight = 0; // > 0: cell height, < 0: character height, in pixels at 96 dpi
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0; // 400 normal, 700 bold
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    std::array<char, faceSize> lfFaceName{};

    // Cut at a character boundary so that the NUL always fits.
    void setFaceName(const QString &name);
    // Up to the first NUL.
    QString faceName() const;
};

constexpr quint32 CF_SCREENFONTS = 0x1;
constexpr quint32 CF_PRINTERFONTS = 0x2;
constexpr quint32 CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr quint32 CF_EFFECTS = 0x100;
constexpr quint32 CF_LIMITSIZE = 0x2000;
constexpr quint32 CF_FORCEFONTEXIST = 0x10000;
constexpr quint16 REGULAR_FONTTYPE = 0x400;

struct ChooseFontRecord
{
    QWidget *hwndOwner = nullptr;
    LogFont *lpLogFont = nullptr; // read on entry with CF_INITTOLOGFONTSTRUCT, written on confirm
    qint32 iPointSize = 0;        // tenths of a point, written on confirm
    quint32 Flags = 0;
    quint32 rgbColors = 0;        // 0x00BBGGRR
    quint16 nFontType = 0;
    qint32 nSizeMin = 0;          // points, with CF_LIMITSIZE
    qint32 nSizeMax = 0;
};

constexpr quint32 OFN_OVERWRITEPROMPT = 0x2;
constexpr quint32 OFN_HIDEREADONLY = 0x4;
constexpr quint32 OFN_ALLOWMULTISELECT = 0x200;
constexpr quint32 OFN_PATHMUSTEXIST = 0x800;
constexpr quint32 OFN_FILEMUSTEXIST = 0x1000;
constexpr quint32 OFN_EXPLORER = 0x80000;

// Texts hold NUL characters where the Windows record does; a buffer's length
// is its size in characters.
struct OpenFileNameRecord
{
    QWidget *hwndOwner = nullptr;
    QString lpstrFilter;      // description NUL patterns NUL ... NUL
    qint32 nFilterIndex = 0;  // 1 for the first pair
    QString lpstrFile;        // in: proposed name; out: the chosen files, then two NULs
    QString lpstrFileTitle;   // out: the first chosen file's name, then a NUL
    QString lpstrInitialDir;  // up to the first NUL
    QString lpstrTitle;       // up to the first NUL
    quint32 Flags = 0;
};

constexpr quint32 CC_RGBINIT = 0x1;

struct ChooseColorRecord
{
    QWidget *hwndOwner = nullptr;
    quint32 rgbResult = 0; // in with CC_RGBINIT, out on confirm
    std::array<quint32, 16> *lpCustColors = nullptr; // in and out
    quint32 Flags = 0;
};

constexpr quint32 DM_ORIENTATION = 0x1;
constexpr quint32 DM_PAPERSIZE = 0x2;
constexpr quint32 DM_COPIES = 0x100;
constexpr quint32 DM_DEFAULTSOURCE = 0x200;
constexpr quint32 DM_PRINTQUALITY = 0x400;
constexpr quint32 DM_COLOR = 0x800;
constexpr quint32 DM_DUPLEX = 0x1000;

// A printer's device mode; dmFields says which settings hold a value.
struct DevMode
{
    QString dmDeviceName; // up to the first NUL
    quint32 dmFields = 0;
    qint16 dmOrientation = 0;   // 1 portrait, 2 landscape
    qint16 dmPaperSize = 0;     // DMPAPER_ number
    qint16 dmCopies = 0;
    qint16 dmDefaultSource = 0; // DMBIN_ number
    qint16 dmPrintQuality = 0;  // dots per inch
    qint16 dmColor = 0;         // 1 monochrome, 2 colour
    qint16 dmDuplex = 0;        // 1 simplex, 2 long side, 3 short side
};

// Driver, device and port names, each ended by a NUL, in one text field;
// the offsets count characters from the start of the record, whose text
// field starts at 8.
struct DevNames
{
    static constexpr quint16 textOffset = 8;
    static constexpr int textSize = 100;

    quint16 wDriverOffset = 0;
    quint16 wDeviceOffset = 0;
    quint16 wOutputOffset = 0;
    quint16 wDefault = 0;
    QString text;

    static DevNames from(const QString &driver, const QString &device, const QString &port);
    // The name at an offset, up to its NUL.
    QString nameAt(quint16 offset) const;
    // Whether the name at an offset ends within the text field: a longer
    // one was cut.
    bool isWholeAt(quint16 offset) const;
};

constexpr quint32 PSD_MARGINS = 0x2;
constexpr quint32 PSD_INHUNDREDTHSOFMILLIMETERS = 0x8;

// Margins as the page-setup dialog takes them: left, top, right, bottom.
struct MarginRect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    bool operator==(const MarginRect &) const = default;
};

struct PageSetupRecord
{
    QWidget *hwndOwner = nullptr;
    std::unique_ptr<DevMode> hDevMode; // in and out: orientation and paper size
    MarginRect rtMargin;               // in with PSD_MARGINS, out on confirm
    quint32 Flags = 0;
};

struct PrintDlgRecord
{
    QWidget *hwndOwner = nullptr;
    std::unique_ptr<DevMode> hDevMode;   // in and out
    std::unique_ptr<DevNames> hDevNames; // in and out
    quint32 Flags = 0;
};
