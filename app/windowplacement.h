#pragma once
// Where a main window opens and stays: a step right and down from the main
// window the user is in, or as the last main window closed was left, or
// maximised at first; always inside the screens present. A place is the
// window with its frame: it is set again once the window manager has framed
// the window. A maximised window stays maximised when its native window is
// made again (as the browser view makes it).

class QMainWindow;

namespace WindowPlacement {

// Shows a window that is to open, in the place it would take before Load
// gave it one.
void show(QMainWindow *window);
// Remembers a window that is closing.
void remember(const QMainWindow *window);

} // namespace WindowPlacement
