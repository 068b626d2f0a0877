#pragma once
// Keys in the benchmarks come as the user's do: to the active window, which
// hands them to the widget the program gave the focus.

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

// Waits, five seconds at most, until the shown window is active, as a window
// manager makes it.
inline bool waitUntilActive(QWidget *window)
{
    const QDeadlineTimer patience(5000);
    while (!window->isActiveWindow() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window->isActiveWindow();
}

// One keystroke, press and release, in the window.
inline void pressKey(QWidget *window, int key, const QString &text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(window->window()->windowHandle(), &event);
    }
}
