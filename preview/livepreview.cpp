#include "preview/livepreview.h"

#include "core/document/document.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/sourcejump.h"
#include "preview/documentpage.h"
#include "preview/previewpane.h"

LivePreview::LivePreview(EditorHost &host, PreviewPane *pane, QObject *parent)
    : QObject(parent)
    , host_(host)
    , pane_(pane)
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &LivePreview::refresh);
    Document *document = host_.document();
    connect(document, &Document::edited, this, &LivePreview::textChanged);
    connect(document, &Document::replaced, this, &LivePreview::textReplaced);
    // Another folder or code page: the same text makes another page.
    connect(document, &Document::pathChanged, this, &LivePreview::refreshNow);
    connect(document, &Document::formatChanged, this, &LivePreview::refreshNow);
    connect(host_.richTextBox(), &RichTextBox::cursorPositionChanged, this,
            &LivePreview::caretMoved);
    connect(pane_, &PreviewPane::elementChosen, this, &LivePreview::elementChosen);
    connect(pane_, &PreviewPane::documentLineChosen, this,
            [this](int line) { SourceJump::toLine(host_.richTextBox(), line); });
}

bool LivePreview::setActive(bool active)
{
    pause_.stop();
    active_ = active && refresh();
    return active_ == active;
}

void LivePreview::refreshNow()
{
    if (active_)
        pause_.start(0);
}

void LivePreview::textChanged(const TextEdit &edit)
{
    if (!active_)
        return;
    tags_.adjust(edit.documentPos, edit.documentRemoved, edit.documentAdded);
    refreshAfterPause();
}

void LivePreview::textReplaced()
{
    if (!active_)
        return;
    // No element stands where it stood.
    tags_ = {};
    refreshAfterPause();
}

void LivePreview::refreshAfterPause()
{
    // A refresh due at once stays so.
    if (!pause_.isActive() || pause_.interval() != 0)
        pause_.start(typingPauseMs);
}

bool LivePreview::refresh()
{
    // In text document positions, as the caret's and the edits' are.
    tags_ = SourceTags::scan(host_.document()->rawText());
    BrowserPage page = documentPage(host_);
    page.tagNames = tags_.names();
    const bool shown = pane_->showPage(page);
    const QList<int> around = tags_.elementsAt(host_.richTextBox()->textCursor().position());
    caretElement_ = around.value(0, -1);
    return shown;
}

void LivePreview::caretMoved()
{
    if (!active_)
        return;
    const QList<int> around = tags_.elementsAt(host_.richTextBox()->textCursor().position());
    const int element = around.value(0, -1);
    if (element == caretElement_)
        return;
    caretElement_ = element;
    if (!around.isEmpty())
        pane_->revealElement(around);
}

void LivePreview::elementChosen(int tag)
{
    const int start = tags_.start(tag);
    if (start >= 0)
        SourceJump::toTag(host_.richTextBox(), start);
}
