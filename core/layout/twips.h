#pragma once
// Layout unit conversion: 1440 twips to the inch, so 15 to a logical pixel at
// 96 dots per inch, following the screen's logical resolution as the fonts
// do; rounded to the nearest pixel.

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <cmath>

namespace Twips {

constexpr double perInch = 1440.0;

inline double perPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? perInch / screen->logicalDotsPerInch() : 15.0;
}

inline int toPixels(int twips) { return int(std::lround(twips / perPixel())); }
inline int fromPixels(int pixels) { return int(std::lround(pixels * perPixel())); }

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
