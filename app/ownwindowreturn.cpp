#include "app/ownwindowreturn.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

OwnWindowReturn::OwnWindowReturn(QWidget *mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &OwnWindowReturn::focusMoved);
}

void OwnWindowReturn::focusMoved(QWindow *window)
{
    // Another application has the focus while none of ours has; menus and
    // tooltips are no place the user goes to.
    if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    if (window == mainWindow_->windowHandle()) {
        if (leftForOwnWindow_)
            emit returned();
        leftForOwnWindow_ = false;
        return;
    }
    leftForOwnWindow_ = isOwn(window);
}

// A window of this main window's, or of one of them.
bool OwnWindowReturn::isOwn(const QWindow *window) const
{
    const QWindow *main = mainWindow_->windowHandle();
    for (const QWindow *owner = window->transientParent(); owner; owner = owner->transientParent()) {
        if (owner == main)
            return true;
    }
    return false;
}
