#pragma once
// Layout unit conversion: 15 twips to a logical pixel, rounded to the
// nearest pixel.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Twips {

constexpr int perPixel = 15;

// Halves cannot occur: a pixel has an odd number of twips.
constexpr int toPixels(int twips)
{
    return twips >= 0 ? (twips + perPixel / 2) / perPixel : -((-twips + perPixel / 2) / perPixel);
}
constexpr int fromPixels(int pixels) { return pixels * perPixel; }

// Edges are rounded, so controls that meet in twips meet in pixels.
inline QRect toPixels(const QRect &r)
{
    const int left = toPixels(r.x());
    const int top = toPixels(r.y());
    return QRect(left, top, toPixels(r.x() + r.width()) - left, toPixels(r.y() + r.height()) - top);
}
inline QSize toPixels(const QSize &s) { return QSize(toPixels(s.width()), toPixels(s.height())); }
inline QSize fromPixels(const QSize &s) { return QSize(fromPixels(s.width()), fromPixels(s.height())); }
inline QPoint toPixels(const QPoint &p) { return QPoint(toPixels(p.x()), toPixels(p.y())); }
inline QPoint fromPixels(const QPoint &p) { return QPoint(fromPixels(p.x()), fromPixels(p.y())); }

} // namespace Twips
