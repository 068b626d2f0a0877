/*
 * Works out how strongly colours stand out from each other and finds shades that stand out enough
 * to be read. Luminance is the common measure, compared either as a ratio or directly. A colour
 * that falls short is mixed towards white or black, and the share of the mix is found by
 * bisection.
 */
#include "core/colouring/contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The limit solves 1.05 / (L + 0.05) = (L + 0.05) / 0.05, so L is the square root of 0.0525 less
// 0.05, about 0.179.
bool isDarkGround(const QColor &background)
{
    // Where black and white stand out equally.
    return luminance(background) < 0.179;
}

} // namespace

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const auto [darker, lighter] = std::minmax(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

bool isDark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Base)) < luminance(palette.color(QPalette::Text));
}

QColor mixed(const QColor &a, const QColor &b, double share)
{
    const QColor from = a.toRgb();
    const QColor to = b.toRgb();
    const auto channel = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())));
}

QColor reaching(const QColor &colour, const QColor &background, double least)
{
    if (ratio(colour, background) >= least)
        return colour;
    const QColor extreme = isDarkGround(background) ? QColor(Qt::white) : QColor(Qt::black);
    // The least share of the extreme that reaches the contrast; the extreme
    // itself where none does.
    // The shades are those a screen shows, of 8 bits a channel.
    const auto shade = [&](double share) { return QColor(mixed(colour, extreme, share).rgb()); };
    double low = 0;
    double high = 1;
    // high only drops to a share that has passed the test, so returning high never gives a shade
    // that failed, except the extreme itself.
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        (ratio(shade(middle), background) >= least ? high : low) = middle;
    }
    return shade(high);
}

QColor shown(const QColor &designed, const QColor &background, double least)
{
    // On a light ground the colour is returned without a test, even if its contrast is below
    // least.
    return isDarkGround(background) ? reaching(designed, background, least) : designed;
}

} // namespace Contrast
