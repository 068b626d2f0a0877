#pragma once
// The page beside the source: shows the editor's text as saving would write
// it, follows each edit at once by changing the page where the edit is, and
// keeps the caret and the page on the same element. What the page cannot
// follow so (a script, a style, the head) is loaded again about 300 ms after
// typing stops, and at once after a new text or folder.

#include "core/markup/markupmodel.h"
#include "core/preview/pagefollower.h"

#include <QObject>
#include <QTimer>

#include <optional>

class EditorHost;
class PreviewPane;
struct TextEdit;

class LivePreview : public QObject
{
    Q_OBJECT
public:
    LivePreview(EditorHost &host, PreviewPane *pane, QObject *parent);

    // Shows the text at once when it starts; false when no page can be shown.
    bool setActive(bool active);
    // The program inserted text (palette, wizard, paste): what the page
    // could not follow is loaded without the pause.
    void refreshNow();

    static constexpr int typingPauseMs = 300;

private:
    void textChanged(const TextEdit &edit);
    void textReplaced();
    void refreshAfterPause();
    void reloadNow();
    void outOfStep();
    bool refresh();
    void caretMoved();
    void elementChosen(int tag);
    const MarkupModel &model() const;

    EditorHost &host_;
    PreviewPane *pane_;
    QTimer pause_;
    PageFollower follower_;
    // The markup model's change for the edit being told.
    std::optional<MarkupModel::Change> change_;
    int caretElement_ = -1;
    bool active_ = false;
    // The page's tags are the model's: a tag's index names its element.
    bool inStep_ = false;
};
