/*
 * Moves the keyboard focus round a ring of regions. move() finds the region that holds the focus,
 * then steps on until target() returns a widget, and leaves the focus alone if no region has one.
 */
#include "app/regionkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcut>

namespace {

bool within(const QWidgetList &parts, const QWidget *widget)
{
    // Null parts are skipped, and a part counts as within itself.
    return std::any_of(parts.begin(), parts.end(), [widget](QWidget *part) {
        return part && (part == widget || part->isAncestorOf(widget));
    });
}

bool takesTabFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

RegionKeys::RegionKeys(QWidget *window, std::vector<Region> regions)
    : QObject(window)
    , window_(window)
    , regions_(std::move(regions))
{
    connect(new QShortcut(QKeySequence(Qt::Key_F6), window), &QShortcut::activated, this,
            [this] { move(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), window), &QShortcut::activated, this,
            [this] { move(false); });
}

void RegionKeys::move(bool forward)
{
    const int count = int(regions_.size());
    const QWidget *focus = QApplication::focusWidget();
    int current = -1;
    for (int k = 0; k < count && focus; ++k) {
        if (within(regions_[std::size_t(k)](), focus))
            current = k;
    }
    // A step back is count - 1 forward, which keeps the index from going negative: with 4 regions,
    // 1 goes to (1 + 3) % 4 = 0.
    const int step = forward ? 1 : count - 1;
    // With the focus outside every region, the first step lands on region 0 going forward and on
    // the last going back.
    int k = current < 0 ? (forward ? count - 1 : 0) : current;
    for (int tried = 0; tried < count; ++tried) {
        k = (k + step) % count;
        if (QWidget *next = target(regions_[std::size_t(k)]())) {
            next->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

QWidget *RegionKeys::target(const QWidgetList &parts) const
{
    if (std::none_of(parts.begin(), parts.end(), [](QWidget *part) { return part; }))
        return nullptr;
    QWidget *first = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the window.
    for (QWidget *widget = window_->nextInFocusChain(); widget != window_; widget = widget->nextInFocusChain()) {
        if (!takesTabFocus(widget) || !within(parts, widget))
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && button->autoExclusive() && button->isChecked())
            return widget;
        // Only remembered, since a checked exclusive button may still follow.
        if (!first)
            first = widget;
    }
    return first;
}
