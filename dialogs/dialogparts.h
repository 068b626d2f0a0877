#pragma once
// Pieces the program's own windows are built from: a named button that Enter
// presses only when it is the window's default, a tab order in one list, and
// the width a title bar needs.

#include <QList>

class QPushButton;
class QString;
class QWidget;

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption);
// Tab goes from each widget to the next in the list.
void setTabOrder(const QList<QWidget *> &widgets);
// How wide a window must be for a title bar to show its whole title (in
// bold, as window managers draw it) beside its icon and three buttons.
int titleBarWidth(const QWidget *window);

} // namespace DialogParts
