/*
 * Turns the design's colours into those shown on the palette's background. On a dark one, text is
 * measured against the lightest mark rather than the bare background, so that it stays readable on
 * the darker marks too.
 */
#include "editor/surfacecolours.h"

#include "core/colouring/colourvalue.h"
#include "core/colouring/contrast.h"

namespace {

// How much of a mark's colour tints a dark background, and how far at least
// the tint stands from it.
constexpr double tintShare = 0.15;
constexpr double leastTintContrast = 1.15;

} // namespace

// The last initialiser calls markBackground, which reads palette_ and dark_, so both must stay
// declared before lightestMark_.
SurfaceColours::SurfaceColours(const QPalette &palette)
    : palette_(palette)
    , dark_(Contrast::isDark(palette))
    , lightestMark_(markBackground(Qt::white))
{
}

QColor SurfaceColours::text(quint32 colour, bool bold) const
{
    if (colour == 0)
        return palette_.color(QPalette::Text);
    const QColor designed = ColourValue::toColor(colour);
    return dark_ ? Contrast::reaching(designed, lightestMark_, bold ? leastTagContrast : leastTextContrast) : designed;
}

QColor SurfaceColours::markBackground(const QColor &designed) const
{
    if (!dark_)
        return designed;
    const QColor base = palette_.color(QPalette::Base);
    const QColor tint = Contrast::mixed(base, designed, tintShare);
    // A tint too close to the background, as a dark designed colour gives, is moved on until it
    // stands out.
    if (Contrast::ratio(tint, base) >= leastTintContrast)
        return QColor(tint.rgb());
    return Contrast::reaching(tint, base, leastTintContrast);
}

QColor SurfaceColours::errorText(const QColor &ground)
{
    return Contrast::shown(QColor(0xB0, 0x00, 0x20), ground, leastTextContrast);
}

QColor SurfaceColours::markLine(const QColor &designed) const
{
    return dark_ ? Contrast::reaching(designed, palette_.color(QPalette::Base), leastTagContrast) : designed;
}
