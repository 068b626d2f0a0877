#pragma once
// Icons drawn from SVG for a light button that follow the application's
// palette each time they are drawn: their neutral dark ink is the palette's
// button text colour, and on a dark button their other dark colours become
// lighter shades of the same hues, standing out from its face at least 3 to 1.

#include <QIcon>
#include <QString>

namespace ThemedIcon {

// resource: the SVG file, such as ":/icons/find.svg".
QIcon fromSvg(const QString &resource);

} // namespace ThemedIcon
