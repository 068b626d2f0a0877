#pragma once
// The markup check as you type, while Вид → "Проверять разметку при наборе"
// is on: at a pause in typing the page is checked with HTML Tidy in a
// worker thread, and its findings are underlined in the text, orange for a
// warning and red for an error, and marked in the line-number gutter, with
// the Russian message as their tooltip. Only the findings in sight are
// drawn, as a mark of a line not shown has that line laid out; they are
// drawn again after each scroll. The pop-up over a finding offers its quick
// fixes, each one undo step. A page too large to check at every pause is
// left to F7, and the status line says so.

#include "core/checking/markupfinding.h"
#include "core/colouring/gaplist.h"
#include "core/document/textreplacement.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <vector>

class EditCommands;
class EditorHost;
class QAction;
class QMenu;
class QStatusBar;
struct TextEdit;

class TypingMarkupCheck : public QObject
{
    Q_OBJECT
public:
    // How long typing stops before the page is checked, in milliseconds.
    static constexpr int pause = 500;
    // The longest text checked as you type: Tidy takes about a second and
    // 150 MB for 5 MB of text.
    static constexpr int checkedUpTo = 5 << 20;

    TypingMarkupCheck(EditorHost &host, QMenu *view, QStatusBar *status, EditCommands &editCommands, QObject *parent);

private:
    void switchTo(bool on);
    void start();
    void finished();
    void textEdited(const TextEdit &edit);
    void textReplaced();
    // Draws the findings in sight.
    void mark();
    QList<QAction *> popUpEntries(QPoint surfacePoint);
    // Makes the edits of a quick fix; its finding goes at once.
    void fix(const MarkupFinding &finding, const std::vector<TextReplacement> &edits);

    EditorHost &host_;
    QAction *toggle_;
    QStatusBar *status_;
    QTimer pause_;
    QTimer marking_;
    QFutureWatcher<std::vector<MarkupFinding>> watcher_;
    struct ShiftFinding {
        void operator()(MarkupFinding &finding, int delta) const { finding.position += delta; }
    };
    using Findings = GapList<MarkupFinding, ShiftFinding>;
    // The findings that may reach into the edit at pos: they start at most
    // the longest finding's length before it.
    std::size_t firstReaching(int pos) const;

    // In text document positions, which follow the edits; by position. An
    // edit moves those after it with one shift, so that a key costs the
    // findings near it, not all of them.
    Findings findings_;
    int longestFinding_ = 1;
    bool running_ = false;
    bool changedWhileRunning_ = false;
    bool wantedWhileRunning_ = false;
    bool toldTooLarge_ = false; // of the text now
};
