#pragma once
// How much of a window a screen can show: its designed size where that fits
// the screen's free area, and else as much as fits, scrolled inside.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace ScreenFit {

// The client size of a window designed at `designed` on a screen whose free
// area is `available`, its frame taking `frame` around it; a side that is
// cut gets room for the scroll bar it needs, as far as the screen allows.
QSize clientSize(QSize designed, QRect available, QMargins frame, int scrollBarExtent);

} // namespace ScreenFit
