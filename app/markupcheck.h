#pragma once
// Inspection of the page's markup with HTML Tidy, from the "Инструменты"
// menu. The check runs in a worker thread on a copy of the text; its
// findings go to the panel under the editing surface and their count to the
// status bar, and an entry of the panel leads to its place. Tidying up
// replaces the text with Tidy's cleaned page in one undo step.

#include "core/checking/markupfinding.h"

#include <QFutureWatcher>
#include <QObject>
#include <QRect>

#include <vector>

class EditorHost;
class MarkupFindingsModel;
class MarkupPanel;
class QLabel;
class QMainWindow;
class QMenu;

class MarkupCheck : public QObject
{
    Q_OBJECT
public:
    // The panel lies in the window's central widget; the count is the
    // window's status bar's.
    MarkupCheck(EditorHost &host, QMainWindow *window, QMenu *tools, QObject *parent);

    // Places the panel at the bottom of the surface's area while it is shown;
    // returns what is left for the surface.
    QRect placePanel(const QRect &area);
    MarkupPanel *panel() const { return panel_; }

    // "Проверить разметку"
    void check();
    // "Привести в порядок"
    void tidyUp();

signals:
    // The panel was shown or hidden: the window lays itself out again.
    void panelShownChanged();

private:
    void run();
    void finished();
    void showCount(const QString &text);
    void goTo(int position);
    void textEdited();
    void textReplaced();

    EditorHost &host_;
    QMainWindow *window_;
    MarkupFindingsModel *model_;
    MarkupPanel *panel_;
    QLabel *count_ = nullptr;
    QFutureWatcher<std::vector<MarkupFinding>> watcher_;
    // Until its end is handled here, which the thread may reach before.
    bool running_ = false;
    bool textChangedWhileRunning_ = false;
};
