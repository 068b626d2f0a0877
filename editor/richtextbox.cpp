/*
 * A plain text editor whose colours are kept beside the document, as runs in document positions,
 * and reach the screen as formats of the block layouts. A change of colour edits colours_, notes
 * the touched stretch in staleRanges_ and asks for a repaint; painting formats the stale blocks in
 * view, and a timer does the rest in steps. The colours come from runs set by callers, from tags
 * followed edit by edit, or from a sight colouring asked about the view and a margin. Each edit
 * first shifts these ranges, then renews the formats of its blocks.
 */
#include "editor/richtextbox.h"

#include "editor/sightcolouring.h"

#include "core/colouring/documenttagtext.h"
#include "core/document/document.h"
#include "core/document/forwardpositions.h"
#include "core/layout/twips.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

// Runs in text() positions, sorted, in text document positions.
std::vector<ColourRun> documentRunsOf(const std::vector<ColourRun> &runs, ForwardPositions &toDocument)
{
    std::vector<ColourRun> documentRuns;
    documentRuns.reserve(runs.size());
    for (const ColourRun &run : runs) {
        // The converter is asked for rising positions only: the start gets a statement of its own
        // so that it is asked before the end, and the runs must be sorted without overlap.
        const int start = toDocument(run.start);
        documentRuns.push_back({start, toDocument(run.end()) - start, run.colour, run.bold});
    }
    return documentRuns;
}

// Whether the key moves the caret by characters or words.
bool passesCharacters(const QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToNextChar,     QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord,     QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,     QKeySequence::SelectPreviousWord,
    };
    return std::any_of(std::begin(moves), std::end(moves), [event](QKeySequence::StandardKey key) {
        return event->matches(key);
    });
}

} // namespace

// The surface's document layout. New formats clear the lines of their block,
// which is laid out again when it is drawn; telling the layout about them
// would lay out more than those blocks.
class RichTextBox::Layout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    // Raised only around the empty change that showColoursBetween reports; left on, it would hide
    // real edits from the layout.
    bool formatsOnly = false;

protected:
    void documentChanged(int from, int removed, int added) override
    {
        if (!formatsOnly)
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }
};

RichTextBox::RichTextBox(Document *document, QWidget *parent)
    : QPlainTextEdit(parent)
    , document_(document)
    , shades_(palette())
{
    setObjectName(QStringLiteral("RichTextBox1"));
    setAccessibleName(QStringLiteral("Текст страницы"));
    QTextDocument *doc = document->textDocument({});
    layout_ = new Layout(doc);
    // QPlainTextEdit works only with a document whose layout is a QPlainTextDocumentLayout, so the
    // layout is put in before setDocument.
    doc->setDocumentLayout(layout_);
    setDocument(doc);
    QFont font(QStringLiteral("Times New Roman"), 12);
    // Latin and Cyrillic need no shaping; without it a line lays out in a
    // fraction of the time.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    colourSteps_ = new QTimer(this);
    colourSteps_->setSingleShot(true);
    // A zero interval lets waiting events go first. Being single-shot, the timer runs again only
    // if showColoursBetween finds stale ranges left and starts it.
    colourSteps_->setInterval(0);
    connect(colourSteps_, &QTimer::timeout, this, &RichTextBox::showColoursStep);
    connect(document, &Document::edited, this, &RichTextBox::onEdited);
    connect(document, &Document::textAboutToBeReplaced, this, &RichTextBox::dropColours);
    connect(document, &Document::textArriving, this, &RichTextBox::prepareForText);
}

QString RichTextBox::text() const
{
    return document_->text();
}

QString RichTextBox::selectedText() const
{
    const QTextCursor cursor = textCursor();
    return document_->textBetween(cursor.selectionStart(), cursor.selectionEnd());
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedText());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return droppedFilesTaken(source) || QPlainTextEdit::canInsertFromMimeData(source);
}

bool RichTextBox::droppedFilesTaken(const QMimeData *source) const
{
    // The function is tested before it is called, because calling an empty std::function throws.
    // Without a file drop set, the source is treated as text.
    return fileDrop_.takes && source->hasUrls() && fileDrop_.takes(source->urls());
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    const bool files = droppedFilesTaken(source);
    // When a source carries both files and text, accepted files win and their text comes from
    // fileDrop_.
    if (isReadOnly() || (!files && !source->hasText()))
        return;
    QTextCursor cursor = textCursor();
    // The edit block makes the whole insertion one undo step.
    cursor.beginEditBlock();
    document_->insertText(cursor, files ? fileDrop_.text(source->urls()) : source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    emit textInserted();
}

void RichTextBox::setFileDrop(FileDrop drop)
{
    fileDrop_ = std::move(drop);
}

void RichTextBox::setKeyTaker(std::function<bool(const QKeyEvent *event)> takes)
{
    keyTaker_ = std::move(takes);
}

void RichTextBox::setText(const QString &text)
{
    document_->setText(text);
}

qint32 RichTextBox::textLength() const
{
    return document_->textLength();
}

void RichTextBox::dropColours()
{
    // Positions in the old text mean nothing in the new one, so ranges, runs and tag state all go.
    // The new layouts start without formats, which is why layoutsHeldBack_ goes back to false.
    colours_.clear();
    staleRanges_.clear();
    tags_.reset();
    followsTags_ = false;
    tagsHeldBack_ = false;
    layoutsHeldBack_ = false;
    // The colouring in sight stays, to colour the new text when shown.
    sightFrom_ = sightTo_ = 0;
    coloursPending_ = sight_ != nullptr;
}

void RichTextBox::prepareForText()
{
    // A scroll bar that appears narrows the text, and every line is laid out
    // again: a text longer than the view gets it while it has no lines yet.
    QScrollBar *bar = verticalScrollBar();
    if (!isVisible() || bar->isVisible() || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return;
    const int linesInView = viewport()->height() / std::max(fontMetrics().lineSpacing(), 1);
    if (document_->blockCount() <= linesInView)
        return;
    // The range is set by hand and the layout request is sent, not posted, so the bar takes its
    // room before this returns. With a view 600 pixels high, lines of 20 and 1000 blocks, 30 lines
    // fit and the range is 0 to 970.
    bar->setRange(0, document_->blockCount() - linesInView);
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layoutRequest);
}

qint32 RichTextBox::selStart() const
{
    return document_->toTextPosition(textCursor().selectionStart());
}

void RichTextBox::setSelStart(qint32 start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(document_->toDocumentPosition(start));
    setTextCursor(cursor);
}

qint32 RichTextBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    return document_->toTextPosition(cursor.selectionEnd())
           - document_->toTextPosition(cursor.selectionStart());
}

void RichTextBox::setSelLength(qint32 length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // Setting the position without KeepAnchor drops the old selection and puts the anchor at its
    // start, whichever end the caret was on.
    cursor.setPosition(start);
    // The end is counted in text() positions and then converted, so a soft break inside the
    // selection does not use up length. A negative length counts as zero and leaves just the
    // caret.
    const qint32 end = document_->toTextPosition(start) + std::max(length, 0);
    cursor.setPosition(document_->toDocumentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextBox::setSelColor(quint32 colour)
{
    // Following ends first, or the next edit or paint could replace the colour set here. Colours
    // that were held back are dropped by it, so the new one does not bring them into view.
    stopFollowing();
    const QTextCursor cursor = textCursor();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    colours_.setColour(cursor.selectionStart(), length, colour);
    markStale(cursor.selectionStart(), cursor.selectionEnd());
    coloursChanged();
}

void RichTextBox::setSelBold(bool bold)
{
    stopFollowing();
    const QTextCursor cursor = textCursor();
    colours_.setBold(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), bold);
    markStale(cursor.selectionStart(), cursor.selectionEnd());
    coloursChanged();
}

quint32 RichTextBox::colorAt(qint32 pos) const
{
    // Held-back colours are still in the model, but the caller is told what the surface shows:
    // colour 0 and, in boldAt, not bold.
    return coloursHeldBack() ? 0 : colours_.colourAt(document_->toDocumentPosition(pos));
}

bool RichTextBox::boldAt(qint32 pos) const
{
    return !coloursHeldBack() && colours_.boldAt(document_->toDocumentPosition(pos));
}

void RichTextBox::clearColours()
{
    // Three cases: a sight colouring is left alone; followed tags are only held back, so that
    // showTagColours can bring them back without a new pass; other runs are removed for good.
    if (sight_)
        return;
    if (followsTags_) {
        tagsHeldBack_ = true;
        coloursChanged();
        return;
    }
    if (colours_.isEmpty())
        return;
    // Must come before the clearing, as the stale stretch is read from the runs themselves.
    markColouredStale();
    colours_.clear();
    coloursChanged();
}

void RichTextBox::stopColouring()
{
    stopFollowing();
    clearColours();
}

void RichTextBox::stopFollowing()
{
    // Remembered before sight_ is reset, since the signal is sent last, when listeners that ask
    // for the sight colouring already get the new state.
    const bool inSight = sight_ != nullptr;
    // Held-back colours would come into view once the flags below are reset, so they are removed.
    // Colours on show stay, and from here on belong to no follower.
    if (coloursHeldBack() && !colours_.isEmpty()) {
        markColouredStale();
        colours_.clear();
    }
    followsTags_ = false;
    tagsHeldBack_ = false;
    tags_.reset();
    sight_ = nullptr;
    sightFrom_ = sightTo_ = 0;
    if (inSight)
        emit sightColouringChanged();
}

void RichTextBox::colourInSight(SightColouring *colouring)
{
    if (sight_ == colouring)
        return;
    stopFollowing();
    // After stopFollowing the runs left are the visible ones. They are marked stale and dropped,
    // so the new colouring starts from an empty model; null merely ends the old one.
    markColouredStale();
    colours_.clear();
    sight_ = colouring;
    coloursChanged();
    emit sightColouringChanged();
}

void RichTextBox::followSight(const TextEdit &edit)
{
    // Keeps the coloured stretch in step with an edit. With 100 to 200 coloured, 10 characters put
    // in at 50 make it 110 to 210. Replacing 20 characters at 190 by 5 gives a delta of -15, and
    // the end becomes the larger of 185 and 195, so the new text is inside.
    const int delta = edit.documentAdded - edit.documentRemoved;
    if (edit.documentPos >= sightTo_)
        return;
    if (edit.documentPos + edit.documentRemoved <= sightFrom_) {
        sightFrom_ += delta;
        sightTo_ += delta;
        return;
    }
    sightFrom_ = std::min(sightFrom_, edit.documentPos);
    sightTo_ = std::max(sightTo_ + delta, edit.documentPos + edit.documentAdded);
}

void RichTextBox::recolourSight(int from, int to)
{
    // Changes outside the coloured stretch are cut off: that text is asked for when it comes into
    // sight.
    from = std::max(from, sightFrom_);
    to = std::min(to, sightTo_);
    if (from >= to)
        return;
    colours_.replace(from, to, sight_->runs(from, to));
    markStale(from, to);
    // Set without asking for a repaint, because this runs inside paintEvent, which shows the
    // colours right after.
    coloursPending_ = true;
}

void RichTextBox::colourSight()
{
    // While an undo step is open the colouring is not asked; mayShowColours waits on the same
    // count.
    if (!sight_ || openUndoSteps_ > 0)
        return;
    const QRect view = viewport()->rect();
    const int top = cursorForPosition(view.topLeft()).position();
    const int bottom = cursorForPosition(view.bottomRight()).position();
    // At least one view's worth is coloured on each side. With positions 4000 to 6000 in sight and
    // a margin of 2000, the wanted stretch is 2000 to 8000, and the stretch kept may grow to 12000
    // before it is cut back.
    const int margin = std::max(bottom - top, leastSightMargin);
    const int from = std::max(top - margin, 0);
    const int to = std::min(bottom + margin, document()->characterCount() - 1);
    // Taken before the choice below, on both paths: when the whole stretch is asked anew, its
    // fresh runs already contain the changes within it.
    const std::vector<std::pair<int, int>> changes = sight_->takeChanges();
    // In sight and no more than twice what is wanted: only what changed is
    // asked again. Past that the whole wanted stretch is, and nothing else
    // stays coloured.
    if (sightFrom_ <= top && bottom <= sightTo_ && sightTo_ - sightFrom_ <= 2 * (to - from)) {
        for (const auto &[changedFrom, changedTo] : changes)
            recolourSight(changedFrom, changedTo);
        return;
    }
    sightFrom_ = from;
    sightTo_ = to;
    ColourModel fresh;
    fresh.assign(sight_->runs(from, to));
    // Comparing with the old model also finds the colours outside the new stretch, so their blocks
    // lose their formats, while runs that stayed the same cost nothing.
    for (const auto &[staleFrom, staleTo] : fresh.differences(colours_))
        markStale(staleFrom, staleTo);
    colours_ = std::move(fresh);
    coloursPending_ = true;
}

void RichTextBox::markColouredStale()
{
    // One range from the first run to the last, gaps included; setBlockFormats leaves the blocks
    // in between alone if their formats already fit. Call it before the runs are changed, not
    // after.
    if (!colours_.isEmpty())
        markStale(colours_.run(0).start, colours_.run(colours_.runCount() - 1).end());
}

void RichTextBox::markStale(int from, int to)
{
    // staleRanges_ is a colour model used as a set of ranges, where bold means stale. Joined
    // ranges and shifts after edits thus come from the same code as the colours. An empty or
    // reversed range is ignored, and followTags relies on that.
    if (from < to)
        staleRanges_.setBold(from, to - from, true);
}

bool RichTextBox::showTagColours()
{
    // Tags already built have been kept current by followTags, so no new pass is needed: at most
    // the held-back colours are released. False means that there are no tag colours to show.
    if (followsTags_ && tags_.isBuilt()) {
        if (!tags_.applies())
            return false;
        if (tagsHeldBack_) {
            tagsHeldBack_ = false;
            coloursChanged();
        }
        return true;
    }
    stopFollowing();
    DocumentTagText text(*document_);
    const auto change = tags_.colourAll(text);
    // Set even when the pass yields nothing, so that later edits are still handed to tags_.
    followsTags_ = true;
    if (!change)
        return false;
    replaceColours(change->runs);
    tagsHeldBack_ = false;
    return true;
}

void RichTextBox::followTags(const TextEdit &edit)
{
    DocumentTagText text(*document_);
    const auto change = tags_.followEdit(text, edit.pos, edit.removed, edit.added);
    if (!change)
        return;
    // One converter serves the start, the runs and the end in that order, because it goes forward
    // only.
    ForwardPositions toDocument(*document_, change->from);
    const int from = toDocument(change->from);
    const std::vector<ColourRun> runs = documentRunsOf(change->runs, toDocument);
    const int to = toDocument(change->to);
    colours_.replace(from, to, runs);
    // The edited blocks get their formats with the edit; others wait for the paint.
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(edit.documentPos);
    const QTextBlock last = doc->findBlock(edit.documentPos + edit.documentAdded);
    const int editedFrom = first.position();
    // The block's length counts its separator, hence the minus one. With an edited block from 40
    // to 60 and a change from 30 to 100, the stretches 30 to 40 and 60 to 100 become stale;
    // onEdited formats the block itself. A change inside the block needs no repaint from here.
    const int editedTo = last.position() + last.length() - 1;
    if (from < editedFrom || to > editedTo) {
        markStale(from, std::min(to, editedFrom));
        markStale(std::max(from, editedTo), to);
        coloursChanged();
    }
}

QTextEdit::ExtraSelection RichTextBox::markBetween(int from, int to, const QTextCharFormat &format) const
{
    // The mark holds a cursor, so it moves with later edits. Both positions are document
    // positions, and the second is exclusive.
    QTextEdit::ExtraSelection mark{QTextCursor(document()), format};
    mark.cursor.setPosition(from);
    mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
    return mark;
}

QTextCharFormat RichTextBox::faultFormat(const QColor &colour, const QString &message)
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(colour);
    // The message travels in the format; markToolTipsAt reads it back from there.
    format.setToolTip(message);
    return format;
}

std::pair<int, int> RichTextBox::positionsInSight() const
{
    const QWidget *view = viewport();
    return {cursorForPosition(QPoint(0, 0)).position(),
            cursorForPosition(QPoint(view->width() - 1, view->height() - 1)).position()};
}

void RichTextBox::setMarks(MarkKind kind, const QList<QTextEdit::ExtraSelection> &marks)
{
    // Only the marks of this kind are replaced; showMarks then joins all kinds, since
    // setExtraSelections takes the complete list.
    marks_[std::size_t(kind)] = marks;
    showMarks();
    emit marksChanged(kind);
}

void RichTextBox::showMarks()
{
    QList<QTextEdit::ExtraSelection> all;
    for (const auto &ofKind : marks_) {
        // Each mark is copied before it is shaded. marks_ keeps the colours as given, so a new
        // palette can shade them again without shading twice.
        for (QTextEdit::ExtraSelection mark : ofKind) {
            if (mark.format.hasProperty(QTextFormat::BackgroundBrush))
                mark.format.setBackground(shades_.markBackground(mark.format.background().color()));
            if (mark.format.hasProperty(QTextFormat::TextUnderlineColor))
                mark.format.setUnderlineColor(shades_.markLine(mark.format.underlineColor()));
            all.append(mark);
        }
    }
    setExtraSelections(all);
}

const QList<QTextEdit::ExtraSelection> &RichTextBox::marks(MarkKind kind) const
{
    return marks_[std::size_t(kind)];
}

QStringList RichTextBox::markToolTipsAt(int position) const
{
    QStringList tips;
    for (const auto &ofKind : marks_) {
        for (const QTextEdit::ExtraSelection &mark : ofKind) {
            const QString tip = mark.format.toolTip();
            // The end is exclusive: a mark from 5 to 8 answers for 5, 6 and 7. One whose text was
            // deleted has become empty and answers for nothing. Equal messages are listed once.
            if (!tip.isEmpty() && mark.cursor.selectionStart() <= position && position < mark.cursor.selectionEnd()
                && !tips.contains(tip))
                tips << tip;
        }
    }
    return tips;
}

bool RichTextBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int position = cursorForPosition(help->pos()).position();
        QStringList tips = markToolTipsAt(position);
        if (const QString hover = hoverText_ ? hoverText_(position) : QString(); !hover.isEmpty())
            tips.append(hover);
        if (tips.isEmpty())
            QToolTip::hideText();
        else
            // As plain text: the messages name tags.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tips.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap),
                               viewport());
        // The event is finished here even without a tip, so the base class does not handle it as
        // well.
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void RichTextBox::setColourRuns(const std::vector<ColourRun> &runs)
{
    stopFollowing();
    replaceColours(runs);
}

void RichTextBox::replaceColours(const std::vector<ColourRun> &runs)
{
    ColourModel fresh;
    fresh.assign(toDocumentRuns(runs));
    // Only stretches that look different become stale, so setting nearly the same runs again
    // touches few blocks.
    for (const auto &[from, to] : fresh.differences(colours_))
        markStale(from, to);
    colours_ = std::move(fresh);
    coloursChanged();
}

std::vector<ColourRun> RichTextBox::toDocumentRuns(const std::vector<ColourRun> &runs) const
{
    // The converter below starts from the first run, so there must be one.
    if (runs.empty())
        return {};
    ForwardPositions toDocument(*document_, runs.front().start);
    return documentRunsOf(runs, toDocument);
}

void RichTextBox::coloursChanged()
{
    // Nothing is formatted yet: several changes before the next paint are shown together by it.
    coloursPending_ = true;
    viewport()->update();
}

bool RichTextBox::mayShowColours()
{
    if (!coloursPending_ || openUndoSteps_ > 0)
        return false;
    // Held back or shown again since the layouts were given their formats.
    if (coloursHeldBack() != layoutsHeldBack_) {
        layoutsHeldBack_ = coloursHeldBack();
        markColouredStale();
    }
    return true;
}

void RichTextBox::showColours()
{
    // Formats every stale block at once, without waiting for a paint or the timer.
    if (mayShowColours())
        showColoursBetween(0, document()->characterCount());
}

// Gives the stale blocks between two positions their formats, at most maxBlocks of them, and takes
// what was done out of staleRanges_. Returns false if it stopped at the limit; whatever is left,
// here or elsewhere, starts the timer.
bool RichTextBox::showColoursBetween(int from, int to, int maxBlocks)
{
    QTextDocument *doc = document();
    bool anyBlock = false;
    int blocks = 0;
    QTextBlock block;   // the next block to look at
    int blockStart = 0; // and where it starts
    int shownTo = from; // the stale blocks before it have their formats
    for (std::size_t i = staleRanges_.firstRunEndingAfter(from); i < staleRanges_.runCount() && blocks < maxBlocks;
         ++i) {
        const ColourRun stale = staleRanges_.run(i);
        if (stale.start >= to)
            break;
        const int start = std::max(stale.start, from);
        // The stale runs are sorted, so a block is looked up only when the next run begins past
        // the one at hand. A run that begins in a block already done goes on with the following
        // block.
        if (!block.isValid() || start >= blockStart + block.length()) {
            block = doc->findBlock(start);
            blockStart = block.position();
        }
        const int end = std::min(stale.end(), to);
        for (; block.isValid() && blockStart < end && blocks < maxBlocks;
             blockStart += block.length(), block = block.next(), ++blocks)
            anyBlock = setBlockFormats(block, blockStart) || anyBlock;
        shownTo = block.isValid() ? std::min(blockStart, end) : end;
    }
    // Stopping exactly at the limit counts as unfinished. With one stale range from 0 to 20000,
    // blocks of 50 and a limit of 200, the loop ends at 10000, and 10000 to 20000 stays stale for
    // the next step.
    const bool all = blocks < maxBlocks;
    if (all)
        shownTo = to;
    if (shownTo > from)
        staleRanges_.replace(from, shownTo, {});
    coloursPending_ = !staleRanges_.isEmpty();
    if (coloursPending_)
        colourSteps_->start();
    if (anyBlock) {
        // Closes the change that the new formats opened in the document, so
        // that the next edit reports only itself.
        const QScopedValueRollback formatsOnly(layout_->formatsOnly, true);
        doc->markContentsDirty(0, 0);
    }
    return all;
}

std::pair<int, int> RichTextBox::rangeInSight() const
{
    // By the line counts the blocks had when last laid out: finding the rows
    // would lay them out before they get their formats.
    constexpr int rowsBeyond = 8;
    const int rows = viewport()->height() / std::max(fontMetrics().lineSpacing(), 1) + 2 * rowsBeyond;
    QTextBlock block = firstVisibleBlock();
    for (int k = 0; k < rowsBeyond && block.previous().isValid(); ++k)
        block = block.previous();
    const int from = block.position();
    for (int counted = 0; block.isValid() && counted < rows; block = block.next())
        counted += std::max(block.lineCount(), 1);
    return {from, block.isValid() ? block.position() : document()->characterCount()};
}

void RichTextBox::showColoursStep()
{
    // Well under a millisecond of work at a time, so that keys are not kept waiting.
    constexpr int blocksAStep = 200;
    // An open UndoStep paints the view when it closes, and the steps go on from there.
    if (mayShowColours())
        showColoursBetween(staleRanges_.run(0).start, document()->characterCount(), blocksAStep);
}

bool RichTextBox::setBlockFormats(const QTextBlock &block, int blockStart)
{
    // The separator at the block's end gets no format. For a block at 100 of length 21 the end is
    // 120, and a run from 90 to 110 becomes a format at 0 with length 10.
    const int blockEnd = blockStart + block.length() - 1;
    const std::size_t first = colours_.firstRunEndingAfter(blockStart);
    std::size_t last = first;
    // While the colours are held back no run is taken, so the block loses its formats although
    // colours_ keeps the runs.
    while (!layoutsHeldBack_ && last < colours_.runCount() && colours_.run(last).start < blockEnd)
        ++last;
    const auto rangeOf = [&](std::size_t i) {
        const ColourRun run = colours_.run(i);
        const int start = std::max(run.start, blockStart);
        const int end = std::min(run.end(), blockEnd);
        return QTextLayout::FormatRange{start - blockStart, end - start, formatOf(run)};
    };
    QTextLayout *layout = block.layout();
    // Most blocks of a large edit keep their formats: those are compared
    // in place rather than built again.
    const QList<QTextLayout::FormatRange> current = layout->formats();
    // Different counts cannot match, so only equal ones are compared. An uncoloured block without
    // formats has zero on both sides and returns at once.
    if (qsizetype(last - first) == current.size()) {
        std::size_t i = first;
        while (i < last && rangeOf(i) == current.at(qsizetype(i - first)))
            ++i;
        if (i == last)
            return false;
    }
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(qsizetype(last - first));
    for (std::size_t i = first; i < last; ++i)
        ranges.append(rangeOf(i));
    layout->setFormats(ranges);
    return true;
}

const QTextCharFormat &RichTextBox::formatOf(const ColourRun &run)
{
    // One format is kept for each pair of colour and weight and found by a plain search. The
    // palette's shade is fixed in it, so changeEvent has to empty this store.
    for (const LookFormat &look : formats_) {
        if (look.colour == run.colour && look.bold == run.bold)
            return look.format;
    }
    QTextCharFormat format;
    format.setForeground(shades_.text(run.colour, run.bold));
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    return formats_.emplace_back(LookFormat{run.colour, run.bold, format}).format;
}

void RichTextBox::addText(const QString &text)
{
    // The text goes in at the start of the selection without replacing it, and the caret ends up
    // behind the new text.
    setSelStart(insertText(selStart(), text));
    clearColours();
}

qint32 RichTextBox::insertText(qint32 pos, const QString &text)
{
    if (isReadOnly())
        return pos;
    QTextCursor cursor(document());
    cursor.setPosition(document_->toDocumentPosition(pos));
    // A cursor that has not moved means that nothing was inserted. deliverHeldEdits must then be
    // left out, because its join needs an edit in the open step.
    const int before = cursor.position();
    cursor.beginEditBlock();
    document_->insertText(cursor, text);
    cursor.endEditBlock();
    if (cursor.position() != before)
        deliverHeldEdits();
    return document_->toTextPosition(cursor.position());
}

void RichTextBox::removeText(qint32 pos, qint32 length)
{
    if (length <= 0 || isReadOnly())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(document_->toDocumentPosition(pos));
    cursor.setPosition(document_->toDocumentPosition(pos + length), QTextCursor::KeepAnchor);
    // Also guards deliverHeldEdits, which may be called only after a real edit.
    if (!cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    deliverHeldEdits();
}

qint32 RichTextBox::replaceText(qint32 pos, qint32 length, const QString &text)
{
    // Holds both edits in one undo step, so a single undo brings the old text back.
    const UndoStep step(this);
    removeText(pos, length);
    return insertText(pos, text);
}

void RichTextBox::deliverHeldEdits()
{
    if (openUndoSteps_ == 0)
        return;
    // Closing the step and joining it again keeps one undo step. There is an
    // edit in it, so the join cannot reach back to an earlier one.
    QTextCursor cursor(document());
    // A document reports its changes when the outermost edit block ends, so every level is closed
    // and the same depth opened again. For two open steps that is two ends, one join and one
    // begin.
    for (int k = 0; k < openUndoSteps_; ++k)
        cursor.endEditBlock();
    cursor.joinPreviousEditBlock();
    for (int k = 1; k < openUndoSteps_; ++k)
        cursor.beginEditBlock();
}

int RichTextBox::topLine() const
{
    return cursorForPosition(QPoint(0, 0)).blockNumber();
}

void RichTextBox::scrollToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    // The scroll bar counts lines as wrapped, so the block's first line number is used and not its
    // block number. A number past the last block scrolls nowhere.
    if (block.isValid())
        verticalScrollBar()->setValue(block.firstLineNumber());
}

void RichTextBox::freezeDrawing()
{
    // Calls are counted, so nested pairs stop drawing once and start it at the last release. A
    // release without a freeze is ignored.
    if (frozen_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void RichTextBox::releaseDrawing()
{
    if (frozen_ > 0 && --frozen_ == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void RichTextBox::onEdited(const TextEdit &edit)
{
    // Both models move to the new positions first: followTags writes in positions after the edit
    // and would otherwise hit the wrong text.
    staleRanges_.applyEdit(edit.documentPos, edit.documentRemoved, edit.documentAdded);
    colours_.applyEdit(edit.documentPos, edit.documentRemoved, edit.documentAdded);
    if (followsTags_)
        followTags(edit);
    if (sight_) {
        followSight(edit);
        coloursChanged();
    }
    // With no colours and nothing waiting, the layouts have no formats to renew, and plain typing
    // ends here.
    if (colours_.isEmpty() && !coloursPending_)
        return;
    // The edited blocks' formats no longer fit their text: they are set
    // again now, and laid out with the edit; those of a large edit as
    // painting and the steps after it reach them.
    constexpr int blocksSetAtOnce = 64;
    QTextDocument *doc = document();
    const QTextBlock last = doc->findBlock(edit.documentPos + edit.documentAdded);
    QTextBlock block = doc->findBlock(edit.documentPos);
    if (last.blockNumber() - block.blockNumber() > blocksSetAtOnce) {
        // Up to and including the last block's separator, so that the last block is covered even
        // when it is empty.
        markStale(block.position(), last.position() + last.length());
        coloursChanged();
        return;
    }
    for (int blockStart = block.position(); block.isValid(); blockStart += block.length(), block = block.next()) {
        setBlockFormats(block, blockStart);
        if (block == last)
            break;
    }
}

void RichTextBox::paintEvent(QPaintEvent *event)
{
    // The order matters: the sight colouring may add stale ranges, the blocks in view then get
    // their formats, and only after that does the base class lay them out and draw.
    colourSight();
    if (mayShowColours()) {
        const auto [from, to] = rangeInSight();
        showColoursBetween(from, to);
    }
    QPlainTextEdit::paintEvent(event);
}

void RichTextBox::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // Every colour shown is shown again in the new palette's shades.
    shades_ = SurfaceColours(palette());
    // The stored formats hold shades of the old palette and must be gone before any block is
    // formatted again.
    formats_.clear();
    if (!colours_.isEmpty()) {
        markColouredStale();
        coloursChanged();
    }
    showMarks();
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab leave the text.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // QWidget's version is called by name, because QPlainTextEdit's own refuses to move the
        // focus while Tab types a tab.
        QWidget::focusNextPrevChild(!back);
        return;
    }
    // Shift+Enter would put a soft line break into the source; make it a break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ShiftModifier)) {
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    // A soft break is no character of the text: a key that would only delete
    // or pass one deletes or passes the character beyond it.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        const int pos = cursor.position();
        // With "a", a soft break and "b", and the caret before "b" at 2, the caret steps to 1, and
        // Backspace then deletes "a". Delete works the same way forwards: from 1 it steps to 2 and
        // deletes "b".
        if (event->key() == Qt::Key_Backspace && pos > 0 && document_->isSoftBreak(pos - 1)) {
            cursor.setPosition(pos - 1);
            setTextCursor(cursor);
        } else if (event->matches(QKeySequence::Delete) && document_->isSoftBreak(pos)) {
            cursor.setPosition(pos + 1);
            setTextCursor(cursor);
        }
    }
    // Asked after the step over a soft break, so it sees the moved caret. A key it takes reaches
    // neither the base class nor the keyTaken signal.
    if (keyTaker_ && keyTaker_(event)) {
        ensureCursorVisible();
        restartCaretBlink();
        return;
    }
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    const int after = textCursor().position();
    // The caret moved but its text() position did not, so it only crossed a soft break, and the
    // key is handled once more. Other moves, such as Home or Up, are not repeated.
    if (after != before && document_->toTextPosition(after) == document_->toTextPosition(before)
        && passesCharacters(event))
        QPlainTextEdit::keyPressEvent(event);
    emit keyTaken(event);
    restartCaretBlink();
}

void RichTextBox::restartCaretBlink()
{
    // Taking the caret away and giving it back starts its blink anew.
    const Qt::TextInteractionFlags flags = textInteractionFlags();
    // A surface that is not editable is left alone, and the others get back exactly the flags they
    // had.
    if (!(flags & Qt::TextEditable))
        return;
    setTextInteractionFlags(flags & ~Qt::TextEditable);
    setTextInteractionFlags(flags);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so that receivers of the signal find the selection finished.
    QPlainTextEdit::mouseReleaseEvent(event);
    // The position goes through global coordinates because the event's own is relative to the
    // viewport, while the signal gives it relative to the box, in twips.
    emit mouseReleased(event->button(), Twips::fromPixels(mapFromGlobal(event->globalPosition().toPoint())));
}
