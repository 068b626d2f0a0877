/*
 * Joins the given values into HTML fragments exactly as they come, without escaping them.
 */
#include "core/palette/palettesnippets.h"

using namespace Qt::Literals::StringLiterals;

QString PaletteSnippets::font(const QString &size, const QString &face)
{
    return uR"(<font size=")"_s + size + uR"(" face=")"_s + face + uR"("></font>)"_s;
}

QString PaletteSnippets::heading(const QString &level)
{
    return u"<H"_s + level + u"></H"_s + level + u">"_s;
}

QString PaletteSnippets::colour(quint32 bgr)
{
    const auto hexByte = [bgr](int shift) {
        return u"%1"_s.arg((bgr >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Red is the lowest byte, so shifts of 0, 8 and 16 give HTML's order: 0x00102030 becomes
    // color="302010".
    return uR"(color=")"_s + hexByte(0) + hexByte(8) + hexByte(16) + u"\""_s;
}

QString PaletteSnippets::picture(const QString &file)
{
    return uR"(<img src=")"_s + file + uR"(">)"_s;
}
