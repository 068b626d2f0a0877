/*
 * Draws the gutter as a child widget over a left margin it reserves in the surface. fitToSurface()
 * alone sets that margin and the geometry; a new block count, arriving text, a resize and a font
 * change all lead to it. The other handlers only repaint, and as little as they can. Painting and
 * tooltips read the fault marks from the surface each time through findingsIn(), so there is no
 * second copy to keep in step.
 */
#include "editor/linenumberarea.h"

#include "core/colouring/contrast.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "editor/surfacecolours.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

constexpr int padding = 4; // pixels each side of the numbers
constexpr int findingBar = 3; // the width of a finding's mark, at the left

// The marks of markup faults that begin in the block.
QList<QTextEdit::ExtraSelection> findingsIn(const RichTextBox *box, const QTextBlock &block)
{
    // The result is ordered by kind, as markupFaultKinds lists them, and findingColour() depends
    // on that order.
    QList<QTextEdit::ExtraSelection> found;
    for (const RichTextBox::MarkKind kind : RichTextBox::markupFaultKinds) {
        for (const QTextEdit::ExtraSelection &mark : box->marks(kind)) {
            if (block.contains(mark.cursor.selectionStart()))
                found << mark;
        }
    }
    return found;
}

} // namespace

LineNumberArea::LineNumberArea(RichTextBox *box)
    : QWidget(box)
    , box_(box)
{
    setObjectName(QStringLiteral("lineNumberArea"));
    setAccessibleName(QStringLiteral("Номера строк"));
    // Without an explicit hide() the child would appear together with the surface, before
    // setShown() asks for it.
    hide();
    connect(box, &QPlainTextEdit::blockCountChanged, this, &LineNumberArea::fitToSurface);
    // A new margin lays out every line again: a new text gets its gutter
    // while there are no lines yet.
    connect(box->editorDocument(), &Document::textArriving, this, &LineNumberArea::fitToSurface);
    connect(box, &QPlainTextEdit::updateRequest, this, &LineNumberArea::followScroll);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &LineNumberArea::followCaret);
    // A change in marks of another kind leaves the gutter as it is.
    connect(box, &RichTextBox::marksChanged, this, [this](RichTextBox::MarkKind kind) {
        if (std::ranges::find(RichTextBox::markupFaultKinds, kind) != RichTextBox::markupFaultKinds.end())
            update();
    });
    box->installEventFilter(this);
}

void LineNumberArea::setShown(bool shown)
{
    // Set before fitToSurface(), which takes a width of 0 from it when the gutter is off and so
    // gives the text its room back.
    shown_ = shown;
    setVisible(shown);
    fitToSurface();
}

int LineNumberArea::neededWidth() const
{
    const int digits = int(QString::number(std::max(box_->editorDocument()->lineCount(), 1)).size());
    return 2 * padding + box_->fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 2);
}

void LineNumberArea::fitToSurface()
{
    const int width = shown_ ? neededWidth() : 0;
    // The margin is touched only when it changes, to spare a layout; the geometry below is set
    // regardless, since a resize may change the height alone.
    if (margin_ != width) {
        margin_ = width;
        box_->setViewportMargins(width, 0, 0, 0);
    }
    const QRect inside = box_->contentsRect();
    setGeometry(inside.left(), inside.top(), width, inside.height());
    update();
}

void LineNumberArea::followScroll(const QRect &rect, int dy)
{
    if (!shown_)
        return;
    // Moves the pixels already painted, so only the uncovered strip needs painting.
    if (dy != 0)
        scroll(0, dy);
    else if (rect.top() <= 0 && rect.bottom() >= box_->viewport()->height() - 1)
        update();
}

void LineNumberArea::followCaret()
{
    const int line = box_->textCursor().blockNumber();
    if (line == caretLine_)
        return;
    // Stores the new line while passing on the old one: the old row must lose the current colour
    // and the new row gain it.
    updateLine(std::exchange(caretLine_, line));
    updateLine(line);
}

void LineNumberArea::updateLine(int line)
{
    // The line the caret left may have gone with a deletion; then there is no row to aim at and
    // the whole gutter is repainted.
    const QTextBlock block = box_->document()->findBlockByNumber(line);
    if (!block.isValid()) {
        update();
        return;
    }
    const QRect row = box_->cursorRect(QTextCursor(block));
    update(0, row.top(), width(), row.height());
}

QColor LineNumberArea::findingColour(const QTextBlock &block) const
{
    // The first mark sets the colour and only a red one displaces it, so among marks with no red
    // the earliest kind wins.
    QColor colour;
    for (const QTextEdit::ExtraSelection &mark : findingsIn(box_, block)) {
        // Red, an error's, over any other.
        if (!colour.isValid() || mark.format.underlineColor() == QColor(Qt::red))
            colour = mark.format.underlineColor();
    }
    return colour;
}

bool LineNumberArea::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The gutter's y serves as the viewport's y, and any row of a wrapped line leads to the
        // same block.
        const QTextBlock block = box_->cursorForPosition(QPoint(0, help->pos().y())).block();
        QStringList messages;
        for (const QTextEdit::ExtraSelection &mark : findingsIn(box_, block))
            messages << mark.format.toolTip();
        // Several marks in a line may carry one message; it is shown once.
        messages.removeDuplicates();
        if (messages.isEmpty())
            QToolTip::hideText();
        else
            // As plain text: the messages name tags.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(messages.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap),
                               this);
        return true;
    }
    return QWidget::event(event);
}

bool LineNumberArea::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only watched: the base returns false, so the surface still handles them.
    if (watched == box_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitToSurface();
    return QWidget::eventFilter(watched, event);
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(box_->font());
    const Document *document = box_->editorDocument();
    const int caretLine = document->lineAt(box_->textCursor().position());
    // The placeholder's grey, as far from the ground as text needs to be.
    const QColor ground = palette().color(QPalette::Window);
    // The placeholder colour may be translucent, so it is mixed with the ground by its alpha
    // first; contrast is then worked out on an opaque colour.
    const QColor number = Contrast::reaching(
        Contrast::mixed(ground, palette().color(QPalette::PlaceholderText),
                        palette().color(QPalette::PlaceholderText).alphaF()),
        ground, SurfaceColours::leastTextContrast);
    const QColor current = palette().color(QPalette::WindowText);
    // The lines whose first row is in view; the gutter and the viewport share their top.
    const int viewHeight = box_->viewport()->height();
    for (QTextBlock block = box_->cursorForPosition(QPoint(0, 0)).block(); block.isValid();
         block = block.next()) {
        const QRect row = box_->cursorRect(QTextCursor(block));
        // Ends the walk below the view, so the cost follows the visible rows and not the length of
        // the document.
        if (row.top() > viewHeight)
            break;
        // Painted before the soft break test below, so a fault in a later piece of a long line is
        // marked even though that piece has no number.
        const QColor finding = findingColour(block);
        if (finding.isValid()) {
            QColor tint = finding;
            tint.setAlphaF(0.12);
            painter.fillRect(QRect(0, row.top(), width(), row.height()), tint);
            painter.fillRect(QRect(0, row.top(), findingBar, row.height()), finding);
        }
        // The pieces of a long line after its first go on without a number.
        if (block.position() > 0 && document->isSoftBreak(block.position() - 1))
            continue;
        const int line = document->lineAt(block.position());
        painter.setPen(line == caretLine ? current : number);
        painter.drawText(QRect(0, row.top(), width() - padding, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
    }
}
