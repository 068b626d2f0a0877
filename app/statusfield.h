#pragma once
// A permanent field of a main window's status bar, with the room around its
// text that every field there has.

class QLabel;
class QStatusBar;
class QString;

QLabel *addStatusField(QStatusBar *bar, const char *name, const QString &toolTip);
