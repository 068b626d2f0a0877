#include "core/layout/screenfit.h"

namespace ScreenFit {

QSize clientSize(QSize designed, QRect available, QMargins frame, int scrollBarExtent)
{
    const QSize room = available.size().shrunkBy(frame);
    // A horizontal bar takes height, which may call for a vertical one; its
    // width may call for a horizontal one in turn.
    const bool tall = designed.height() > room.height()
                      || (designed.width() > room.width()
                          && designed.height() + scrollBarExtent > room.height());
    const bool wide = designed.width() + (tall ? scrollBarExtent : 0) > room.width();
    const QSize withBars = designed + QSize(tall ? scrollBarExtent : 0, wide ? scrollBarExtent : 0);
    return withBars.boundedTo(room);
}

} // namespace ScreenFit
