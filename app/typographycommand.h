#pragma once
// Правка → "Типограф": Russian typography for the selected text, or for the
// whole page when nothing is selected, as one undo step; how many
// corrections it made shows in the status line.

#include <QObject>

class EditorHost;
class QMenu;
class QStatusBar;

class TypographyCommand : public QObject
{
    Q_OBJECT
public:
    TypographyCommand(EditorHost &host, QStatusBar *status, QObject *parent);

    // Adds the entry at the end of the menu.
    void attachTo(QMenu *menu);

    void run();

private:
    EditorHost &host_;
    QStatusBar *status_;
};
