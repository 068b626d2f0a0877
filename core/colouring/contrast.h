#pragma once
// Contrast of colours as a screen shows them (the ratio of their relative
// luminances, 1 to 21), and the shades of a colour that reach a contrast.

#include <QColor>

class QPalette;

namespace Contrast {

double luminance(const QColor &colour);
double ratio(const QColor &a, const QColor &b);

// Whether the palette draws light text on a dark ground.
bool isDark(const QPalette &palette);

// The colour mixed with white on a dark background, with black on a light
// one, just far enough to stand at least `least` to 1 against it.
QColor reaching(const QColor &colour, const QColor &background, double least);

// A colour drawn for a light background, as shown on `background`: itself
// on a light one, a shade of its hue of at least `least` to 1 on a dark one.
QColor shown(const QColor &designed, const QColor &background, double least);

// a and b mixed, `share` of b.
QColor mixed(const QColor &a, const QColor &b, double share);

} // namespace Contrast
