/*
 * Works out where a window goes from its frame and client rectangles, which move together so that
 * the margins between them survive. Both placing methods first pick the screen the frame overlaps
 * most, and cascaded() passes its result through keptInside(), which has the last word on size and
 * position.
 */
#include "core/layout/windowplace.h"

#include <algorithm>

namespace {

// These keys are the stored format: with a changed key, fromMap() no longer finds the rectangles
// in maps stored before.
const QString frameKey = QStringLiteral("frame");
const QString clientKey = QStringLiteral("client");
const QString maximisedKey = QStringLiteral("maximised");

QRect screenOf(const QRect &frame, const QList<QRect> &screens)
{
    const auto overlap = [&frame](const QRect &screen) {
        const QRect common = screen.intersected(frame);
        // Disjoint rectangles intersect in an empty one of area 0; 64 bits keep the product from
        // overflowing.
        return qint64(common.width()) * common.height();
    };
    const auto most = std::max_element(screens.begin(), screens.end(),
                                       [&](const QRect &a, const QRect &b) { return overlap(a) < overlap(b); });
    // On a tie max_element keeps the earlier screen. With no screens at all, value(0) gives a null
    // rectangle, which keptInside() tests for.
    return most == screens.end() || overlap(*most) == 0 ? screens.value(0) : *most;
}

// The place with its frame moved to the point, the client with it.
WindowPlace movedTo(WindowPlace place, QPoint topLeft)
{
    const QPoint by = topLeft - place.frame.topLeft();
    place.frame.translate(by);
    place.client.translate(by);
    return place;
}

} // namespace

QMargins WindowPlace::frameMargins() const
{
    // QRect's right() and bottom() are inclusive, but the ones cancel out in a difference: 809 -
    // 804 is a margin of 5.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QVariantMap WindowPlace::toMap() const
{
    return {{frameKey, frame}, {clientKey, client}, {maximisedKey, maximised}};
}

std::optional<WindowPlace> WindowPlace::fromMap(const QVariantMap &map)
{
    const QRect frame = map.value(frameKey).toRect();
    const QRect client = map.value(clientKey).toRect();
    // A missing or foreign value becomes a null rectangle and is refused here. As the frame must
    // contain the client, no margin of a loaded place is negative.
    if (!frame.isValid() || !client.isValid() || !frame.contains(client))
        return std::nullopt;
    return WindowPlace{frame, client, map.value(maximisedKey).toBool()};
}

WindowPlace WindowPlace::keptInside(const QList<QRect> &screens) const
{
    const QRect screen = screenOf(frame, screens);
    if (screen.isEmpty())
        return *this;
    const QMargins margins = frameMargins();
    WindowPlace kept = *this;
    // Shrunk before it is moved: std::clamp needs its lower bound not above the upper one, which
    // holds only once the frame is no larger than the screen.
    kept.frame.setSize(frame.size().boundedTo(screen.size()));
    kept.frame.moveLeft(std::clamp(kept.frame.left(), screen.left(), screen.right() + 1 - kept.frame.width()));
    kept.frame.moveTop(std::clamp(kept.frame.top(), screen.top(), screen.bottom() + 1 - kept.frame.height()));
    kept.client = kept.frame.marginsRemoved(margins);
    return kept;
}

WindowPlace WindowPlace::cascaded(const QList<QRect> &screens, int step) const
{
    const QRect screen = screenOf(frame, screens);
    WindowPlace next = movedTo(*this, frame.topLeft() + QPoint(step, step));
    if (!screen.contains(next.frame)) {
        // Cut to the screen while it keeps half of it; else back at its top left.
        const QRect cut = next.frame.intersected(screen);
        // On a 1920 by 1080 screen at 0,0, a 1000 by 700 frame stepped to 930,330 is cut to 990 by
        // 700 and stays, being at least 960 by 540. Stepped to 990,330 it would keep only 930 in
        // width, so it goes to the top left.
        if (cut.width() >= screen.width() / 2 && cut.height() >= screen.height() / 2) {
            // The margins are read while next.frame is still uncut; in the other order they would
            // be wrong.
            next.client = cut.marginsRemoved(next.frameMargins());
            next.frame = cut;
        } else {
            next = movedTo(next, screen.topLeft());
        }
    }
    return next.keptInside(screens);
}
