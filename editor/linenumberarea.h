#pragma once
// The gutter beside an editing surface that numbers its lines: one number a
// line of the text, at the line's first row when it wraps. A line that holds
// markup findings is marked in their colour, with their messages as the
// tooltip. It lies inside the surface, so the surface keeps its size.

#include <QWidget>

class QTextBlock;

class RichTextBox;

class LineNumberArea : public QWidget
{
    Q_OBJECT
public:
    explicit LineNumberArea(RichTextBox *box);

    void setShown(bool shown);
    // The gutter's width for the surface's line count and font.
    int neededWidth() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToSurface();
    // Rows move only with a scroll or a new layout of the view; other
    // updates of the surface (a key within a line, the caret's blink) leave
    // the numbers as they are.
    void followScroll(const QRect &rect, int dy);
    // The caret's line has its number drawn in the text's colour.
    void followCaret();
    // Paints the number of a line again, at its first row.
    void updateLine(int line);
    // The colour of the line's finding marks, the most severe one; invalid
    // when it holds none.
    QColor findingColour(const QTextBlock &block) const;

    RichTextBox *box_;
    bool shown_ = false;
    int margin_ = 0; // the surface's room for the gutter
    int caretLine_ = 0;
};
