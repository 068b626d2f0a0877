#include "app/windowplacement.h"

#include "core/settings/settings.h"

#include <QApplication>
#include <QMainWindow>

namespace {

constexpr int cascade = 30; // pixels

bool anotherMainWindowAt(const QMainWindow *window, QPoint place)
{
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && qobject_cast<const QMainWindow *>(other)
            && !other->isMaximized() && other->geometry().topLeft() == place)
            return true;
    }
    return false;
}

} // namespace

namespace WindowPlacement {

void show(QMainWindow *window)
{
    const QByteArray saved = Settings::instance().windowGeometry.value();
    if (saved.isEmpty() || !window->restoreGeometry(saved)) {
        window->showMaximized();
        return;
    }
    if (!window->isMaximized()) {
        while (anotherMainWindowAt(window, window->geometry().topLeft()))
            window->setGeometry(window->geometry().translated(cascade, cascade));
    }
    window->show();
}

void remember(const QMainWindow *window)
{
    Settings::instance().windowGeometry.setValue(window->saveGeometry());
}

} // namespace WindowPlacement
