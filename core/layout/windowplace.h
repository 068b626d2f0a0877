#pragma once
// Where a main window stands while it is not maximised, with its frame and
// without, and whether it is maximised; kept inside the screens present.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QVariantMap>

#include <optional>

struct WindowPlace {
    QRect frame;  // the window with the frame the window manager draws
    QRect client; // the part inside the frame
    bool maximised = false;
    bool operator==(const WindowPlace &) const = default;

    // What the window manager draws around the client.
    QMargins frameMargins() const;

    // As it is stored; none for what holds no place.
    QVariantMap toMap() const;
    static std::optional<WindowPlace> fromMap(const QVariantMap &map);

    // Moved, and shrunk when it is larger, into the free area of the screen
    // it lies on most (the first screen when it lies on none).
    WindowPlace keptInside(const QList<QRect> &screens) const;
    // A step right and down from this place, cut to the screen where it
    // would leave it, or back at the screen's top left when that leaves it
    // less than half the screen.
    WindowPlace cascaded(const QList<QRect> &screens, int step) const;
};
