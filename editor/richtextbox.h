#pragma once
// The editing surface: shows a document's text and edits it, with
// per-character colour and bold held as presentation, so colouring never
// touches the undo history.
//
// Positions are those of the document's text(), where a line break counts as
// its length (two for CR LF). The colouring is shown through the blocks'
// layout formats, brought up to date before painting, and only where it
// changed.
//
// The colouring is a state the surface keeps in step with every edit: none,
// runs set by hand, which move with the text, the tag rule's, worked out
// again around each edit, or a colouring of what is in sight, asked for the
// stretches that come into sight or changed. The tag colouring can be held
// back, so that the text shows black and regular while the rule goes on
// following the edits; showing it again then costs nothing.

#include "core/colouring/colourmodel.h"
#include "core/colouring/tagcolouring.h"
#include "editor/surfacecolours.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <functional>
#include <limits>
#include <utility>

class Document;
class QTimer;
class QUrl;
class SightColouring;
struct TextEdit;

class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The box shows and edits the document, which outlives it.
    explicit RichTextBox(Document *document, QWidget *parent = nullptr);

    Document *editorDocument() const { return document_; }

    QString text() const;
    // The selected part of text().
    QString selectedText() const;
    // Replaces everything, drops all colouring and the undo history.
    void setText(const QString &text);
    qint32 textLength() const;

    qint32 selStart() const;
    void setSelStart(qint32 start);
    qint32 selLength() const;
    void setSelLength(qint32 length);

    void setSelColor(quint32 colour);
    void setSelBold(bool bold);
    quint32 colorAt(qint32 pos) const;
    bool boldAt(qint32 pos) const;
    // Black and regular everywhere: runs are dropped, the tag colouring is
    // held back until showTagColours; the colouring in sight stays.
    void clearColours();
    // Black and regular everywhere, and no colouring kept.
    void stopColouring();
    // Marks drawn over the text, like the colouring outside the undo history;
    // each kind is set on its own, a later kind drawn over an earlier one.
    // Their colours are those for a light background; the surface shows them
    // in the shades its palette needs, and the tag colours too. A mark whose
    // format has a tooltip shows it while the pointer rests on the mark.
    enum class MarkKind {
        CurrentLine,
        MatchingTags,
        SearchMatches,
        Spelling,
        MarkupFindings,
        MarkupMistakes,
        PreviewElement,
        ObsoleteMarkup,
        Count
    };
    // The kinds whose marks are faults of the markup, shown beside their lines too.
    static constexpr std::array markupFaultKinds{MarkKind::MarkupFindings, MarkKind::MarkupMistakes};
    // A mark of the text document positions from..to, which follows the edits.
    QTextEdit::ExtraSelection markBetween(int from, int to, const QTextCharFormat &format) const;
    // How a fault is marked: a wavy line of its colour, its message as the tooltip.
    static QTextCharFormat faultFormat(const QColor &colour, const QString &message);
    void setMarks(MarkKind kind, const QList<QTextEdit::ExtraSelection> &marks);
    const QList<QTextEdit::ExtraSelection> &marks(MarkKind kind) const;
    // The tooltips of the marks that hold a text document position, each once.
    QStringList markToolTipsAt(int position) const;
    // The text document positions of the first and the last character in sight.
    std::pair<int, int> positionsInSight() const;
    // What the pointer resting on a text document position shows below the
    // marks' tooltips; empty for nothing.
    void setHoverText(std::function<QString(int position)> text) { hoverText_ = std::move(text); }

    // Replaces the colouring; runs in text() positions, sorted, disjoint.
    void setColourRuns(const std::vector<ColourRun> &runs);
    // Colours the tags by the tag rule and keeps them so after every edit,
    // until another colouring or stopColouring; a held-back tag colouring is
    // shown again at once. False when the text has no ">": then nothing
    // changes.
    bool showTagColours();
    // Whether the tag colouring follows the edits, so that showing it costs
    // nothing.
    bool followsTags() const { return followsTags_; }
    // Colours only what is in sight and a margin around it, asking colouring,
    // which outlives the surface or this colouring, before each paint; until
    // another colouring or stopColouring.
    void colourInSight(SightColouring *colouring);
    SightColouring *sightColouring() const { return sight_; }
    // How far at least beyond what is in sight the colouring in sight
    // reaches, on each side; a view's length of text when that is more.
    static constexpr int leastSightMargin = 4096;
    // Gives the blocks whose colouring changed since they were last shown
    // their new formats now. Painting does it by itself for the blocks in
    // sight, and the others follow in steps while the program is idle.
    // Waits while an UndoStep is open.
    void showColours();

    // The program's own edits; while the surface is read-only they change
    // nothing, as typing does not.
    //
    // The program's own text put in as the main window's AddText does: at
    // the caret, before a selection, which stays; the caret ends after it and
    // the colouring is cleared. One undoable edit.
    void addText(const QString &text);
    // Inserts at a position as one undoable edit; returns the position after it.
    qint32 insertText(qint32 pos, const QString &text);
    // Removes characters as one undoable edit.
    void removeText(qint32 pos, qint32 length);
    // Puts text in place of characters as one undoable edit; returns the
    // position after it.
    qint32 replaceText(qint32 pos, qint32 length, const QString &text);

    void freezeDrawing();
    void releaseDrawing();

    // The line, from 0, that stands at the top of the view; and scrolling
    // so that a line stands there (past the last, nothing moves).
    int topLine() const;
    void scrollToLine(int line);

    // Room beside the text, for a gutter.
    using QAbstractScrollArea::setViewportMargins;

    // What dropping files puts in, when it is no text: files it takes
    // become the text it gives for them, put in as pasted text is.
    struct FileDrop {
        std::function<bool(const QList<QUrl> &files)> takes;
        std::function<QString(const QList<QUrl> &files)> text;
    };
    void setFileDrop(FileDrop drop);

    // Asked before each key the user presses in the text goes in: whether
    // the program takes the key and makes its edit itself; keyTaken follows
    // only a key left to the surface.
    void setKeyTaker(std::function<bool(const QKeyEvent *event)> takes);

signals:
    void mouseReleased(Qt::MouseButton button, QPoint twips);
    void marksChanged(MarkKind kind);
    // The user pasted or dropped text.
    void textInserted();
    // A key the user pressed in the text, once it went in.
    void keyTaken(const QKeyEvent *event);
    // The colouring of what is in sight began or ended.
    void sightColouringChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // What the surface's own copy and dragging take: the selected text.
    QMimeData *createMimeDataFromSelection() const override;
    // The surface's own paste and drop: the text put in as typed text is.
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    friend class UndoStep;
    class Layout;
    struct LookFormat {
        quint32 colour;
        bool bold;
        QTextCharFormat format;
    };

    // The caret blinks on a beat of its own, which keys do not restart: it
    // would go out just after a key. Each key starts the beat again, so the
    // caret stays lit while typing goes on.
    void restartCaretBlink();
    bool droppedFilesTaken(const QMimeData *source) const;
    std::vector<ColourRun> toDocumentRuns(const std::vector<ColourRun> &runs) const;
    // Puts runs in text() positions in place of the colouring; only what
    // differs is laid out again.
    void replaceColours(const std::vector<ColourRun> &runs);
    void onEdited(const TextEdit &edit);
    void followTags(const TextEdit &edit);
    // Whether clearColours holds the followed tag colouring back: then the
    // text shows black and regular.
    bool coloursHeldBack() const { return followsTags_ && tagsHeldBack_; }
    // Stops following the edits with the tag colouring or the colouring in
    // sight; shown colours stay.
    void stopFollowing();
    // The colouring in sight follows an edit of the text.
    void followSight(const TextEdit &edit);
    // Colours what came into sight or changed; before painting.
    void colourSight();
    // Puts the colouring in sight's runs of [from, to) in place.
    void recolourSight(int from, int to);
    void markStale(int from, int to);
    // Every block that holds colours is to be given its formats again.
    void markColouredStale();
    // The document's text is about to be replaced whole.
    void dropColours();
    // The old text is gone and the new one not yet in.
    void prepareForText();
    // The document reports edits inside an open UndoStep only when it
    // closes; the colouring must follow each insertText and removeText at once.
    void deliverHeldEdits();
    void coloursChanged();
    void showMarks();
    // Whether the blocks may be given their formats now.
    bool mayShowColours();
    // Gives the stale blocks between the text document positions their
    // formats, at most maxBlocks of them; returns whether it did all.
    bool showColoursBetween(int from, int to, int maxBlocks = std::numeric_limits<int>::max());
    // The text document positions of the lines in sight, and a few beyond.
    std::pair<int, int> rangeInSight() const;
    // One step of the stale blocks out of sight.
    void showColoursStep();
    bool setBlockFormats(const QTextBlock &block, int blockStart);
    const QTextCharFormat &formatOf(const ColourRun &run);

    Document *document_;
    Layout *layout_ = nullptr;
    ColourModel colours_;     // the colouring, always current
    ColourModel staleRanges_; // where the block layouts may not show it (runs of any look)
    TagColouring tags_;
    bool followsTags_ = false;  // colours_ is the tag rule's, kept after every edit
    SightColouring *sight_ = nullptr; // colours_ is its, in [sightFrom_, sightTo_)
    int sightFrom_ = 0;
    int sightTo_ = 0;
    bool tagsHeldBack_ = false; // cleared, but followed on to be shown again
    bool layoutsHeldBack_ = false; // the block layouts show the colouring held back
    bool coloursPending_ = false; // some blocks are stale
    QTimer *colourSteps_;
    int openUndoSteps_ = 0;
    SurfaceColours shades_;
    std::vector<LookFormat> formats_;
    std::array<QList<QTextEdit::ExtraSelection>, std::size_t(MarkKind::Count)> marks_;
    int frozen_ = 0;
    FileDrop fileDrop_;
    std::function<bool(const QKeyEvent *event)> keyTaker_;
    std::function<QString(int position)> hoverText_;
};

// Makes every edit of a surface within a scope one undoable step; undoing it
// puts the caret back where it stood when the step began.
class UndoStep
{
public:
    explicit UndoStep(RichTextBox *box) : box_(box), cursor_(box->textCursor())
    {
        ++box_->openUndoSteps_;
        cursor_.beginEditBlock();
    }
    ~UndoStep()
    {
        --box_->openUndoSteps_;
        cursor_.endEditBlock();
        if (box_->openUndoSteps_ == 0 && box_->coloursPending_)
            box_->viewport()->update();
    }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    RichTextBox *box_;
    QTextCursor cursor_;
};

// Keeps a surface's drawing frozen for a scope.
class DrawingFreeze
{
public:
    explicit DrawingFreeze(RichTextBox *box) : box_(box) { box_->freezeDrawing(); }
    ~DrawingFreeze() { box_->releaseDrawing(); }
    DrawingFreeze(const DrawingFreeze &) = delete;
    DrawingFreeze &operator=(const DrawingFreeze &) = delete;

private:
    RichTextBox *box_;
};
