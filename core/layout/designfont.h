#pragma once
// The fonts the design names for captions; the program maps them to
// installed look-alikes.

#include <QFont>

namespace DesignFont {

// Comic Sans MS at a size in points.
inline QFont comicSans(qreal points, bool bold = false)
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace DesignFont
