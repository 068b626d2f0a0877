#include "app/richtextbox.h"

#include "app/filefailure.h"
#include "app/twips.h"

#include <QFile>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// A carriage return that is not part of CR LF is kept as this character, so
// that it survives the round trip instead of becoming a line break.
constexpr QChar loneCarriageReturn(0xE00D);

// The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
QColor fromColourValue(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("RichTextBox1"));
    QFont font(QStringLiteral("Times New Roman"), 12);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Bound to the present document; setPlainText keeps that document, so edits are still followed
    // after a load.
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
}

QString RichTextBox::lineBreakText() const
{
    return lineBreak_ == LineBreak::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString RichTextBox::text() const
{
    const QString raw = document()->toRawText();
    const bool crlf = lineBreak_ == LineBreak::CrLf;
    QString text;
    // Room for the worst case: with CR LF each paragraph separator grows into two characters, and
    // there are blockCount() - 1 of them. The surplus is cut off at the end.
    text.resize(raw.size() + (crlf ? document()->blockCount() + 1 : 0));
    QChar *out = text.data();
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator) {
            if (crlf)
                *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
        } else if (c == loneCarriageReturn) {
            *out++ = QLatin1Char('\r');
        } else {
            *out++ = c;
        }
    }
    text.truncate(out - text.constData());
    return text;
}

// The result is never longer than the input, so one allocation is enough. "a\r\nb\rc" has 6
// characters and gives 5: the CR LF shrinks to a line feed and the lone CR is swapped for
// loneCarriageReturn.
QString RichTextBox::toDocumentText(const QString &text) const
{
    // Copies the runs between carriage returns whole: a large file loads fast.
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        const qsizetype runEnd = cr < 0 ? text.size() : cr;
        to = std::copy(text.cbegin() + from, text.cbegin() + runEnd, to);
        if (cr < 0)
            break;
        if (cr + 1 < text.size() && text.at(cr + 1) == QLatin1Char('\n')) {
            *to++ = QLatin1Char('\n');
            from = cr + 2;
        } else {
            *to++ = loneCarriageReturn;
            from = cr + 1;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

// Text without a line feed leaves lineBreak_ as it was, which is how the kind set by loadFile
// outlasts a one-line file. The colours go before setPlainText, so that onContentsChange finds
// nothing to shift.
void RichTextBox::setText(const QString &text)
{
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak >= 0)
        lineBreak_ = firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r') ? LineBreak::CrLf
                                                                                   : LineBreak::Lf;
    colours_.clear();
    setPlainText(toDocumentText(text));
}

std::optional<DocumentFormat> RichTextBox::loadFile(const QString &path, QString *failure)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Catches a failed open as well as a read that broke off; nothing in the editor has changed by
    // this point.
    if (file.error() != QFileDevice::NoError) {
        *failure = FileFailure::reason(FileFailure::Action::Read, path, file.error());
        return std::nullopt;
    }
    file.close();
    DecodedDocument document = DocumentCodec::decode(bytes);
    bytes.clear();
    setLineBreak(document.format.lineBreak);
    setText(document.text);
    return document.format;
}

// characterCount() includes the document's closing separator, hence the - 1. For "ab\r\ncd" it is
// 6: 5 remain, and the one break adds 1 for its CR, giving 6.
qint32 RichTextBox::textLength() const
{
    const int breaks = document()->blockCount() - 1;
    return document()->characterCount() - 1 + (lineBreak_ == LineBreak::CrLf ? breaks : 0);
}

// Positions outside the text are clamped to it. For CR LF a binary search finds the last block
// that starts at or before textPos. In "ab\r\ncd" the second block starts at 3 in the document and
// at 4 in the text, so 4 maps to 3, while 3, between CR and LF, is held at the line's end, 2.
int RichTextBox::toDocumentPosition(qint32 textPos) const
{
    const QTextDocument *doc = document();
    const int docLength = doc->characterCount() - 1;
    textPos = std::clamp(textPos, 0, textLength());
    if (lineBreak_ == LineBreak::Lf)
        return std::min(int(textPos), docLength);
    // Block k starts at text position block.position() + k.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const int offset = std::min(textPos - (block.position() + lo), block.length() - 1);
    return block.position() + offset;
}

qint32 RichTextBox::toTextPosition(int documentPos) const
{
    if (lineBreak_ == LineBreak::Lf)
        return documentPos;
    return documentPos + document()->findBlock(documentPos).blockNumber();
}

qint32 RichTextBox::selStart() const
{
    return toTextPosition(textCursor().selectionStart());
}

// Drops any selection, so the start has to be set before the length.
void RichTextBox::setSelStart(qint32 start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocumentPosition(start));
    setTextCursor(cursor);
}

qint32 RichTextBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    return toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
}

// Counts from the lower end of the present selection, whichever way it was made, and leaves the
// caret at the far end. A negative length selects nothing.
void RichTextBox::setSelLength(qint32 length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(toDocumentPosition(toTextPosition(start) + std::max(length, 0)),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextBox::setSelColor(quint32 colour)
{
    const QTextCursor cursor = textCursor();
    colours_.setColour(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                       colour);
    applyColours(cursor.selectionStart(), cursor.selectionEnd());
}

void RichTextBox::setSelBold(bool bold)
{
    const QTextCursor cursor = textCursor();
    colours_.setBold(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), bold);
    applyColours(cursor.selectionStart(), cursor.selectionEnd());
}

quint32 RichTextBox::colorAt(qint32 pos) const
{
    return colours_.colourAt(toDocumentPosition(pos));
}

bool RichTextBox::boldAt(qint32 pos) const
{
    return colours_.boldAt(toDocumentPosition(pos));
}

void RichTextBox::clearColours()
{
    if (colours_.isEmpty())
        return;
    // The span is read before the model is emptied; applyColours then finds no runs there and
    // strips the blocks' formats.
    const int from = colours_.runs().front().start;
    const int to = colours_.runs().back().end();
    colours_.clear();
    applyColours(from, to);
}

void RichTextBox::setColourRuns(const std::vector<ColourRun> &runs)
{
    clearColours();
    std::vector<ColourRun> documentRuns;
    documentRuns.reserve(runs.size());
    for (const ColourRun &run : runs) {
        // Both ends are converted, not the length: a run across a CR LF is one character shorter
        // in the document.
        const int start = toDocumentPosition(run.start);
        const int end = toDocumentPosition(run.end());
        documentRuns.push_back({start, end - start, run.colour, run.bold});
    }
    colours_.assign(std::move(documentRuns));
    if (!colours_.isEmpty())
        applyColours(colours_.runs().front().start, colours_.runs().back().end());
}

qint32 RichTextBox::insertText(qint32 pos, const QString &text)
{
    QTextCursor cursor(document());
    cursor.setPosition(toDocumentPosition(pos));
    cursor.beginEditBlock();
    cursor.insertText(toDocumentText(text));
    cursor.endEditBlock();
    return toTextPosition(cursor.position());
}

void RichTextBox::removeText(qint32 pos, qint32 length)
{
    if (length <= 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(toDocumentPosition(pos));
    // The end is added up in text() positions, so removing a CR LF takes a length of 2.
    cursor.setPosition(toDocumentPosition(pos + length), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Calls nest: only the first turns updates off and only the last release turns them on again; a
// release too many does nothing.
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
    if (colours_.isEmpty())
        return;
    colours_.applyEdit(pos, removed, added);
    applyColours(pos, pos + added);
}

void RichTextBox::applyColours(int fromDocPos, int toDocPos)
{
    QTextDocument *doc = document();
    QTextBlock block = doc->findBlock(fromDocPos);
    const QTextBlock last = doc->findBlock(toDocPos);
    const auto &runs = colours_.runs();
    for (; block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length();
        QList<QTextLayout::FormatRange> ranges;
        for (std::size_t i = colours_.firstRunEndingAfter(blockStart);
             i < runs.size() && runs[i].start < blockEnd; ++i) {
            // Cuts the run to this block: a run from 3 to 8 in a block from 5 to 15 gives start 0
            // and length 3, as format ranges count from the block's start.
            const int start = std::max(runs[i].start, blockStart);
            const int end = std::min(runs[i].end(), blockEnd);
            QTextLayout::FormatRange range;
            range.start = start - blockStart;
            range.length = end - start;
            range.format.setForeground(fromColourValue(runs[i].colour));
            if (runs[i].bold)
                range.format.setFontWeight(QFont::Bold);
            ranges.append(range);
        }
        // Blocks that had no formats and get none are left alone, which spares laying them out
        // again.
        if (!ranges.isEmpty() || !block.layout()->formats().isEmpty()) {
            block.layout()->setFormats(ranges);
            doc->markContentsDirty(blockStart, block.length());
        }
        if (block == last)
            break;
    }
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

// The base class goes first, so listeners see the finished selection. Going through global
// coordinates gives a point relative to this widget, not to its viewport.
void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), Twips::fromPixels(mapFromGlobal(event->globalPosition().toPoint())));
}
