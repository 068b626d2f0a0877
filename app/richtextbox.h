#pragma once
// The editing surface: plain source text with per-character colour and bold
// held as presentation, so colouring never touches the undo history.
//
// Positions are those of text(), where a line break counts as its length
// (two for CR LF).

#include "app/colourmodel.h"
#include "app/documentcodec.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <optional>

class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    using LineBreak = ::LineBreak;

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

private:
    QString toDocumentText(const QString &text) const;
    void onContentsChange(int pos, int removed, int added);
    void applyColours(int fromDocPos, int toDocPos);

    LineBreak lineBreak_ = LineBreak::CrLf;
    ColourModel colours_;
    int frozen_ = 0;
};

// Makes every edit of a surface within a scope one undoable step.
class UndoStep
{
public:
    explicit UndoStep(RichTextBox *box) : cursor_(box->document()) { cursor_.beginEditBlock(); }
    ~UndoStep() { cursor_.endEditBlock(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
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
