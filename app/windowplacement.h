#pragma once
// Where a main window opens: as the last main window closed was left (size,
// position, maximised or not), a little below and right of an open main
// window that already stands there; maximised the first time.

class QMainWindow;

namespace WindowPlacement {

// Shows a window that is to open.
void show(QMainWindow *window);
// Remembers a window that is closing.
void remember(const QMainWindow *window);

} // namespace WindowPlacement
