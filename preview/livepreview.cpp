/*
 * Turns edits of the document into patches for the page in the pane, and falls back to a full
 * reload when it cannot. Each edit arrives as a markup change followed by the text edit;
 * textChanged() joins the two and lets the follower make the patch. While inStep_ is false, tag
 * indices are not trusted, so edits only put off the reload and neither caret nor clicks are
 * matched. refresh() brings the follower, page and caret element back to the current model, and
 * pause_ decides when it runs.
 */
#include "preview/livepreview.h"

#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/preview/sourcetags.h"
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
    // The markup follows each edit before it is told here: its change comes
    // first, then the edit itself.
    connect(host_.markup(), &DocumentMarkup::changed, this,
            [this](const MarkupModel::Change &change) { change_ = change; });
    connect(document, &Document::edited, this, &LivePreview::textChanged);
    connect(document, &Document::replaced, this, &LivePreview::textReplaced);
    // Another folder or code page: the same text makes another page.
    connect(document, &Document::pathChanged, this, &LivePreview::reloadNow);
    connect(document, &Document::formatChanged, this, &LivePreview::reloadNow);
    connect(host_.richTextBox(), &RichTextBox::cursorPositionChanged, this,
            &LivePreview::caretMoved);
    connect(pane_, &PreviewPane::elementChosen, this, &LivePreview::elementChosen);
    connect(pane_, &PreviewPane::outOfStep, this, &LivePreview::outOfStep);
    connect(pane_, &PreviewPane::documentLineChosen, this,
            [this](int line) { SourceJump::toLine(host_.richTextBox(), line); });
}

const MarkupModel &LivePreview::model() const
{
    return host_.markup()->model();
}

bool LivePreview::setActive(bool active)
{
    pause_.stop();
    // refresh() runs only when turning on. If it shows nothing, active_ stays false and the caller
    // gets false; turning off gives true.
    active_ = active && refresh();
    return active_ == active;
}

void LivePreview::refreshNow()
{
    // Without a pending reload the page has followed the text already, and nothing is loaded.
    if (pause_.isActive())
        reloadNow();
}

void LivePreview::reloadNow()
{
    // A zero timeout runs from the event loop, after the current handlers, so several requests in
    // a row end in one reload.
    if (active_)
        pause_.start(0);
}

void LivePreview::outOfStep()
{
    if (!active_)
        return;
    // Its tags may no longer be the model's either.
    inStep_ = false;
    refreshAfterPause();
}

void LivePreview::textChanged(const TextEdit &edit)
{
    // Taken out even while inactive, so that a change left over from this edit cannot be paired
    // with a later one.
    const std::optional<MarkupModel::Change> change = std::exchange(change_, std::nullopt);
    if (!active_)
        return;
    if (!change || !inStep_) {
        inStep_ = false;
        refreshAfterPause();
        return;
    }
    const Document *document = host_.document();
    const auto source = [document](int from, int to) { return document->textBetween(from, to); };
    const PagePatch patch = follower_.follow(model(), source, *change, edit.documentPos, edit.documentRemoved,
                                             edit.documentAdded);
    // Tags behind the edit shift with it. If a patch replaces 2 tags from index 4 with 3, caret
    // element 10 becomes 11, while 5 was among the removed and becomes -1.
    pane_->patchPage(patch.toJson());
    if (patch.kind == PagePatch::Kind::Reload)
        refreshAfterPause();
    // The caret's element keeps its place among the tags.
    if (caretElement_ >= patch.firstTag + patch.removedTags)
        caretElement_ += int(patch.names.size()) - patch.removedTags;
    else if (caretElement_ >= patch.firstTag)
        caretElement_ = -1;
}

void LivePreview::textReplaced()
{
    if (!active_)
        return;
    // No element stands where it stood.
    inStep_ = false;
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
    const MarkupModel &markup = model();
    // The follower and the tag names must come from the same state of the markup, or later patches
    // would count tags differently from the page.
    follower_.reset(markup);
    BrowserPage page = documentPage(host_);
    page.tagNames = SourceTags::names(markup);
    const bool shown = pane_->showPage(page);
    inStep_ = shown;
    caretElement_ = SourceTags::elementsAt(markup, host_.richTextBox()->textCursor().position()).value(0, -1);
    return shown;
}

void LivePreview::caretMoved()
{
    if (!active_ || !inStep_)
        return;
    const QList<int> around = SourceTags::elementsAt(model(), host_.richTextBox()->textCursor().position());
    const int element = around.value(0, -1);
    if (element == caretElement_)
        return;
    // Remembered even when it is -1, so that coming back to the former element reveals it again.
    caretElement_ = element;
    if (!around.isEmpty())
        pane_->revealElement(around);
}

void LivePreview::elementChosen(int tag)
{
    // Out of step, the index could name a different tag, so the click is ignored.
    const int start = inStep_ ? SourceTags::start(model(), tag) : -1;
    if (start >= 0)
        SourceJump::toTag(host_.richTextBox(), start);
}
