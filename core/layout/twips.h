#pragma once
// Layout unit conversion: 15 twips to a logical pixel.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips) { return twips / perPixel; }
constexpr int fromPixels(int pixels) { return pixels * perPixel; }

inline QRect toPixels(const QRect &r)
{
    return QRect(toPixels(r.x()), toPixels(r.y()), toPixels(r.width()), toPixels(r.height()));
}
inline QSize toPixels(const QSize &s) { return QSize(toPixels(s.width()), toPixels(s.height())); }
inline QSize fromPixels(const QSize &s) { return QSize(fromPixels(s.width()), fromPixels(s.height())); }
inline QPoint toPixels(const QPoint &p) { return QPoint(toPixels(p.x()), toPixels(p.y())); }
inline QPoint fromPixels(const QPoint &p) { return QPoint(fromPixels(p.x()), fromPixels(p.y())); }

} // namespace Twips
