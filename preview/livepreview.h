#pragma once
// The page beside the source: shows the editor's text as saving would write
// it, about 300 ms after typing stops and at once after the program's own
// insertions, and keeps the caret and the page on the same element.

#include "core/preview/sourcetags.h"

#include <QObject>
#include <QTimer>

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
    // The program inserted text (palette, wizard, paste): no pause.
    void refreshNow();

    static constexpr int typingPauseMs = 300;

private:
    void textChanged(const TextEdit &edit);
    void textReplaced();
    void refreshAfterPause();
    bool refresh();
    void caretMoved();
    void elementChosen(int tag);

    EditorHost &host_;
    PreviewPane *pane_;
    QTimer pause_;
    SourceTags tags_; // of the text shown last, kept in step with the edits since
    int caretElement_ = -1;
    bool active_ = false;
};
