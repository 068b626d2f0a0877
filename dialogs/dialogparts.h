#pragma once
// Pieces the program's own windows are built from: a named button that Enter
// presses only when it is the window's default, and a tab order in one list.

#include <QList>

class QPushButton;
class QString;
class QWidget;

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption);
// Tab goes from each widget to the next in the list.
void setTabOrder(const QList<QWidget *> &widgets);

} // namespace DialogParts
