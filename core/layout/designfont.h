#pragma once
// The fonts the design names for captions, and the installed look-alike
// that stands in for each.

#include <QFont>

namespace DesignFont {

inline constexpr char comicSansFamily[] = "Comic Sans MS";
// Has the Latin and the Cyrillic letters, so a caption is drawn in one font.
inline constexpr char comicSansLookAlike[] = "Andika";

// Comic Sans MS at a size in points.
inline QFont comicSans(qreal points, bool bold = false)
{
    QFont font{QLatin1String(comicSansFamily)};
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace DesignFont
