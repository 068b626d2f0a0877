#pragma once
// The keyboard of the tests: keys go to a window, as the user's do, and on to
// whichever of its widgets the program gave the focus; text may hold Cyrillic
// letters (QTest's own keyClicks takes Latin-1 only).

#include "editor/richtextbox.h"

#include <QTest>
#include <QWindow>

#include <utility>

// The keys of the user go to the active window only.
inline bool windowTakesKeys(QWidget *widget)
{
    return widget->window()->windowHandle() && widget->window()->isActiveWindow();
}

// Types into the window that holds widget.
inline void typeText(QWidget *widget, const QString &text)
{
    QVERIFY2(windowTakesKeys(widget), "typed into a window that is not active");
    QWindow *window = widget->window()->windowHandle();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(window, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Presses a key, with its modifiers, in the window that holds widget.
inline void pressKey(QWidget *widget, QKeyCombination keys)
{
    QVERIFY2(windowTakesKeys(widget), "a key pressed in a window that is not active");
    QTest::keyClick(widget->window()->windowHandle(), keys.key(), keys.keyboardModifiers());
}

// Waits until the window that holds widget takes the keys. (For a dialog,
// QTest::qWaitForWindowActive also holds while its owner is active.)
inline bool becomesActive(QWidget *widget)
{
    return QTest::qWaitFor([widget] { return windowTakesKeys(widget); });
}

// Brings a window to the front as the window manager does when the user
// clicks it or a dialog of it closes; the program then decides where its
// focus goes.
inline bool activate(QWidget *window)
{
    window->window()->activateWindow();
    return becomesActive(window);
}

// Puts the caret at start by keys, Ctrl+Home and then Right, and selects
// length characters from there with Shift+Right; the keys go where the
// program put the focus. Returns whether they got there (a position inside a
// CR LF cannot be reached).
inline bool placeCaret(RichTextBox *box, qint32 start, qint32 length = 0)
{
    const auto pressWhile = [box](QKeyCombination keys, auto notThereYet) {
        while (notThereYet()) {
            const std::pair before{box->selStart(), box->selLength()};
            pressKey(box, keys);
            if (std::pair{box->selStart(), box->selLength()} == before)
                return; // the keys went elsewhere, or the text ends
        }
    };
    pressKey(box, Qt::CTRL | Qt::Key_Home);
    pressWhile(Qt::Key_Right, [&] { return box->selStart() < start; });
    pressWhile(Qt::SHIFT | Qt::Key_Right, [&] { return box->selLength() < length; });
    return box->selStart() == start && box->selLength() == length;
}
