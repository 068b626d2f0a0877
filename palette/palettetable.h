#pragma once
// The rows of the tag palette: for each Command6 index its panel, place,
// caption or icon, tooltip and what a press of it inserts.
//
// A row's content is a fixed snippet, a pair of texts to go either side of
// the caret (or of the selection), or a builder. A builder runs when
// the button is pressed, may show dialogs or message boxes and read what the
// press hands it, and returns the pieces to insert; each piece becomes one
// AddText call and all of them one undoable step. A builder that returns
// none abandons the press; nothing is inserted then.
// Palette::addRows() takes further rows of this kind into the same control
// array (see palette.h).

#include "core/palette/tagpair.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class CommonDialog;
class QComboBox;
class epCmDlg;

// The dialogs the valued buttons ask.
struct PaletteDialogs {
    CommonDialog *colour;  // CommonDialog1
    CommonDialog *picture; // CommonDialog2
    epCmDlg *font;         // epCmDlg1
};

// What a builder reads when its button is pressed.
struct PressContext {
    const PaletteDialogs &dialogs;
    const QComboBox &headingLevel; // Combo1
    const QComboBox &fontSize;     // Combo2
};

using PieceBuilder = std::function<std::optional<QStringList>(const PressContext &press)>;
using PaletteContent = std::variant<QString, PieceBuilder, TagPair>;

enum class ButtonFont {
    Regular,   // Comic Sans MS, 12 points
    SmallBold, // Comic Sans MS, 9 points, bold
};

struct PaletteRow {
    int index = 0;
    int panel = 0;
    int left = 0; // twips within the panel
    int width = 0;
    QString caption; // empty for a picture button
    QString icon;    // resource path of a picture button's icon
    QString toolTip;
    PaletteContent content;
    ButtonFont font = ButtonFont::Regular;

    static constexpr int top = 200; // every palette button's top and height in twips
    static constexpr int height = 375;
};

// The pieces a row inserts when pressed; none when its builder gives up.
// A pair around the caret is one piece, the two texts joined.
std::optional<QStringList> piecesOf(const PaletteRow &row, const PressContext &press);

// Rows 0 to 38.
std::vector<PaletteRow> paletteRows();
