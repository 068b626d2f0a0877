/*
 * Turns the font record and the size of a confirmed font dialog into a FontChoice, rounding tenths
 * of a point to whole points.
 */
#include "core/dialogs/fontchoice.h"

namespace {
constexpr qint32 boldWeight = 700;
}

qint16 pointsFromTenths(qint32 tenths)
{
    const qint32 whole = tenths / 10;
    const qint32 rest = tenths % 10;
    // 135 tenths leave 5 after an odd 13 and give 14.
    const bool up = rest > 5 || (rest == 5 && whole % 2 != 0);
    return qint16(up ? whole + 1 : whole);
}

FontChoice FontChoice::from(const LogFont &font, qint32 pointSizeTenths, quint32 colour)
{
    FontChoice choice;
    choice.name = font.faceName();
    choice.size = pointsFromTenths(pointSizeTenths);
    choice.colour = colour;
    choice.bold = font.lfWeight >= boldWeight;
    choice.italic = font.lfItalic != 0;
    choice.underline = font.lfUnderline != 0;
    choice.strikeThru = font.lfStrikeOut != 0;
    return choice;
}
