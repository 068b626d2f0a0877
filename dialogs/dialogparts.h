#pragma once
// Pieces the program's own windows are built from: a named button that Enter
// presses only when it is the window's default, a label tied to its field,
// a tab order in one list, and the width a title bar needs.

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption);
// The label's mnemonic goes to the field, and a screen reader names the field
// by the label's words, an editable list box's text field too.
void labelField(QLabel *label, QWidget *field);
// Names a list box that has no label beside it. On Linux a screen reader
// takes a list box's name from its label alone (its own name is its current
// item), so the list gets a label that shows nothing and takes no room.
void nameUnlabelledList(QComboBox *list, const QString &name);
// Tab goes from each widget to the next in the list.
void setTabOrder(const QList<QWidget *> &widgets);
// How wide a window must be for a title bar to show its whole title (in
// bold, as window managers draw it) beside its icon and three buttons.
int titleBarWidth(const QWidget *window);

} // namespace DialogParts
