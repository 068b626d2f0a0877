#pragma once
// The editing surface: plain source text with per-character colour and bold
// held as presentation, so colouring never touches the undo history.
//
// Positions are those of text(), where a line break counts as its length
// (two for CR LF). The colouring is shown through the blocks' layout formats,
// brought up to date before painting, and only where it changed.

#include "app/colourmodel.h"
#include "app/documentcodec.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>

#include <optional>

class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    using LineBreak = ::LineBreak;
    // A carriage return that is not part of CR LF is kept in the document as
    // this character, so that it survives the round trip instead of becoming
    // a line break.
    static constexpr char16_t loneCarriageReturn = 0xE00D;

    explicit RichTextBox(QWidget *parent = nullptr);

    QString text() const;
    // Replaces everything, drops all colouring and the undo history. The
    // first line break found sets the document's kind of break.
    void setText(const QString &text);
    qint32 textLength() const;
    // Makes the content the text of a file, read whole; on failure the
    // content stays and failure says why.
    std::optional<DocumentFormat> loadFile(const QString &path, QString *failure);

    LineBreak lineBreak() const { return lineBreak_; }
    void setLineBreak(LineBreak kind) { lineBreak_ = kind; }
    QString lineBreakText() const;

    qint32 selStart() const;
    void setSelStart(qint32 start);
    qint32 selLength() const;
    void setSelLength(qint32 length);

    void setSelColor(quint32 colour);
    void setSelBold(bool bold);
    quint32 colorAt(qint32 pos) const;
    bool boldAt(qint32 pos) const;
    // Black and regular everywhere.
    void clearColours();
    // Replaces the colouring; runs in text() positions, sorted, disjoint.
    void setColourRuns(const std::vector<ColourRun> &runs);
    // Gives the blocks whose colouring changed since they were last shown
    // their new formats now; painting does it by itself. Waits while an
    // UndoStep is open.
    void showColours();

    // Inserts at a position as one undoable edit; returns the position after it.
    qint32 insertText(qint32 pos, const QString &text);
    // Removes characters as one undoable edit.
    void removeText(qint32 pos, qint32 length);

    void freezeDrawing();
    void releaseDrawing();

    // Document position (a line break counts once) and text() position.
    int toDocumentPosition(qint32 textPos) const;
    qint32 toTextPosition(int documentPos) const;

signals:
    void mouseReleased(Qt::MouseButton button, QPoint twips);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class UndoStep;
    class Layout;
    struct LookFormat {
        quint32 colour;
        bool bold;
        QTextCharFormat format;
    };

    QString toDocumentText(const QString &text) const;
    std::vector<ColourRun> toDocumentRuns(const std::vector<ColourRun> &runs) const;
    void onContentsChange(int pos, int removed, int added);
    // The document reports edits inside an open UndoStep only when it
    // closes; the colouring must follow each insertText and removeText at once.
    void deliverHeldEdits();
    void coloursChanged();
    bool setBlockFormats(const ColourModel &colours, const QTextBlock &block, int blockStart);
    const QTextCharFormat &formatOf(const ColourRun &run);

    Layout *layout_ = nullptr;
    LineBreak lineBreak_ = LineBreak::CrLf;
    ColourModel colours_; // the colouring, always current
    ColourModel shown_;   // what the block layouts show
    bool coloursPending_ = false;
    int openUndoSteps_ = 0;
    std::vector<LookFormat> formats_;
    int frozen_ = 0;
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
