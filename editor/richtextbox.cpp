#include "editor/richtextbox.h"

#include "core/colouring/colourvalue.h"
#include "core/document/document.h"
#include "core/layout/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

// The surface's document layout. New formats clear the lines of their block,
// which is laid out again when it is drawn; telling the layout about them
// would lay out more than those blocks.
class RichTextBox::Layout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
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
{
    setObjectName(QStringLiteral("RichTextBox1"));
    QTextDocument *doc = document->textDocument();
    layout_ = new Layout(doc);
    doc->setDocumentLayout(layout_);
    setDocument(doc);
    QFont font(QStringLiteral("Times New Roman"), 12);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(doc, &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(document, &Document::textAboutToBeReplaced, this, &RichTextBox::dropColours);
}

QString RichTextBox::text() const
{
    return document_->text();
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
    colours_.clear();
    shown_.clear();
    coloursPending_ = false;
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
    cursor.setPosition(start);
    const qint32 end = document_->toTextPosition(start) + std::max(length, 0);
    cursor.setPosition(document_->toDocumentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextBox::setSelColor(quint32 colour)
{
    const QTextCursor cursor = textCursor();
    colours_.setColour(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                       colour);
    coloursChanged();
}

void RichTextBox::setSelBold(bool bold)
{
    const QTextCursor cursor = textCursor();
    colours_.setBold(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), bold);
    coloursChanged();
}

quint32 RichTextBox::colorAt(qint32 pos) const
{
    return colours_.colourAt(document_->toDocumentPosition(pos));
}

bool RichTextBox::boldAt(qint32 pos) const
{
    return colours_.boldAt(document_->toDocumentPosition(pos));
}

void RichTextBox::clearColours()
{
    if (colours_.isEmpty())
        return;
    colours_.clear();
    coloursChanged();
}

void RichTextBox::setMarks(MarkKind kind, const QList<QTextEdit::ExtraSelection> &marks)
{
    marks_[std::size_t(kind)] = marks;
    QList<QTextEdit::ExtraSelection> all;
    for (const auto &ofKind : marks_)
        all += ofKind;
    setExtraSelections(all);
}

const QList<QTextEdit::ExtraSelection> &RichTextBox::marks(MarkKind kind) const
{
    return marks_[std::size_t(kind)];
}

void RichTextBox::setColourRuns(const std::vector<ColourRun> &runs)
{
    colours_.assign(toDocumentRuns(runs));
    coloursChanged();
}

std::vector<ColourRun> RichTextBox::toDocumentRuns(const std::vector<ColourRun> &runs) const
{
    std::vector<ColourRun> documentRuns;
    documentRuns.reserve(runs.size());
    const qint32 length = textLength();
    // One walk over the blocks, following where each block starts in the
    // document and in the text (a break counts one and two).
    QTextBlock block = document()->firstBlock();
    int blockStart = 0;
    qint32 blockTextStart = 0;
    const auto toDocument = [&](qint32 textPos) {
        textPos = std::clamp(textPos, 0, length);
        for (QTextBlock next = block.next(); next.isValid(); next = block.next()) {
            const int nextTextStart = blockTextStart + block.length() - 1
                                      + int(DocumentCodec::lineBreakText(document_->lineBreakAfter(block)).size());
            if (nextTextStart > textPos)
                break;
            blockStart += block.length();
            blockTextStart = nextTextStart;
            block = next;
        }
        return blockStart + std::min(textPos - blockTextStart, block.length() - 1);
    };
    for (const ColourRun &run : runs) {
        const int start = toDocument(run.start);
        const int end = toDocument(run.end());
        documentRuns.push_back({start, end - start, run.colour, run.bold});
    }
    return documentRuns;
}

void RichTextBox::coloursChanged()
{
    coloursPending_ = true;
    viewport()->update();
}

void RichTextBox::showColours()
{
    if (!coloursPending_ || openUndoSteps_ > 0)
        return;
    coloursPending_ = false;
    QTextDocument *doc = document();
    bool anyBlock = false;
    QTextBlock block;   // the next block to look at
    int blockStart = 0; // and where it starts
    for (const auto &[from, to] : colours_.differences(shown_)) {
        if (!block.isValid() || from >= blockStart + block.length()) {
            block = doc->findBlock(from);
            blockStart = block.position();
        }
        for (; block.isValid() && blockStart < to; blockStart += block.length(), block = block.next())
            anyBlock = setBlockFormats(colours_, block, blockStart) || anyBlock;
    }
    shown_ = colours_;
    if (anyBlock) {
        // Closes the change that the new formats opened in the document, so
        // that the next edit reports only itself.
        const QScopedValueRollback formatsOnly(layout_->formatsOnly, true);
        doc->markContentsDirty(0, 0);
    }
}

bool RichTextBox::setBlockFormats(const ColourModel &colours, const QTextBlock &block, int blockStart)
{
    const int blockEnd = blockStart + block.length() - 1;
    QList<QTextLayout::FormatRange> ranges;
    for (std::size_t i = colours.firstRunEndingAfter(blockStart); i < colours.runCount(); ++i) {
        const ColourRun run = colours.run(i);
        if (run.start >= blockEnd)
            break;
        const int start = std::max(run.start, blockStart);
        const int end = std::min(run.end(), blockEnd);
        ranges.append({start - blockStart, end - start, formatOf(run)});
    }
    QTextLayout *layout = block.layout();
    if (ranges.isEmpty() && layout->formats().isEmpty())
        return false;
    layout->setFormats(ranges);
    return true;
}

const QTextCharFormat &RichTextBox::formatOf(const ColourRun &run)
{
    for (const LookFormat &look : formats_) {
        if (look.colour == run.colour && look.bold == run.bold)
            return look.format;
    }
    QTextCharFormat format;
    format.setForeground(ColourValue::toColor(run.colour));
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    return formats_.emplace_back(LookFormat{run.colour, run.bold, format}).format;
}

qint32 RichTextBox::insertText(qint32 pos, const QString &text)
{
    QTextCursor cursor(document());
    cursor.setPosition(document_->toDocumentPosition(pos));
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
    if (length <= 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(document_->toDocumentPosition(pos));
    cursor.setPosition(document_->toDocumentPosition(pos + length), QTextCursor::KeepAnchor);
    if (!cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    deliverHeldEdits();
}

void RichTextBox::deliverHeldEdits()
{
    if (openUndoSteps_ == 0)
        return;
    // Closing the step and joining it again keeps one undo step. There is an
    // edit in it, so the join cannot reach back to an earlier one.
    QTextCursor cursor(document());
    for (int k = 0; k < openUndoSteps_; ++k)
        cursor.endEditBlock();
    cursor.joinPreviousEditBlock();
    for (int k = 1; k < openUndoSteps_; ++k)
        cursor.beginEditBlock();
}

void RichTextBox::freezeDrawing()
{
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

void RichTextBox::onContentsChange(int pos, int removed, int added)
{
    if (colours_.isEmpty() && shown_.isEmpty())
        return;
    colours_.applyEdit(pos, removed, added);
    shown_.applyEdit(pos, removed, added);
    // The edited blocks' formats no longer fit their text: they are set again
    // from what is shown, and laid out with the edit.
    QTextDocument *doc = document();
    const QTextBlock last = doc->findBlock(pos + added);
    for (QTextBlock block = doc->findBlock(pos); block.isValid(); block = block.next()) {
        setBlockFormats(shown_, block, block.position());
        if (block == last)
            break;
    }
}

void RichTextBox::paintEvent(QPaintEvent *event)
{
    showColours();
    QPlainTextEdit::paintEvent(event);
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would put a soft line break into the source; make it a break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ShiftModifier)) {
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), Twips::fromPixels(mapFromGlobal(event->globalPosition().toPoint())));
}
