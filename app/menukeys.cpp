/*
 * Filters the widget's ShortcutOverride events, which Qt sends before the key press itself. If a
 * listed action has the pressed combination among its shortcuts, the event stops here, before the
 * widget can claim the key for itself.
 */
#include "app/menukeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

MenuKeys::MenuKeys(QList<QAction *> actions, QWidget *widget)
    : QObject(widget)
    , actions_(std::move(actions))
{
    widget->installEventFilter(this);
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : std::as_const(actions_)) {
            // Left unaccepted by the widget, the key triggers the menu entry.
            if (action->shortcuts().contains(keys))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
