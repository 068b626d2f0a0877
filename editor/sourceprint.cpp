/*
 * Builds a second text document from the surface's blocks and prints that, so the page layout
 * stays apart from the one on screen. Each block's text has its tabs expanded, its colour ranges
 * shifted to match, and is then inserted piece by piece in its formats. Blocks that continue a
 * long line are joined to the one before, so only whole lines get a number.
 */
#include "editor/sourceprint.h"

#include "core/document/document.h"
#include "editor/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// As wide as a digit, so that the numbers stand right-aligned.
constexpr QChar figureSpace(0x2007);
const QString afterNumber = QStringLiteral("  ");
constexpr int numberGrey = 0x808080;

struct PrintedLine {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// The line with each tab turned into the blanks up to the next tab stop, the
// formats moved with the text.
PrintedLine withoutTabs(const QString &text, QList<QTextLayout::FormatRange> formats, int tabColumns)
{
    if (!text.contains(u'\t'))
        return {text, std::move(formats)};
    // Maps each old offset to its new one, with an extra entry for the end of the text. With stops
    // every 4 columns, "ab\tc" gives 0, 1, 2, 4, 5, so a range over the tab and "c" goes from
    // start 2, length 2 to start 2, length 3.
    std::vector<int> moved(std::size_t(text.size()) + 1);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        moved[std::size_t(i)] = int(out.size());
        if (text.at(i) == u'\t')
            out += QString(tabColumns - out.size() % tabColumns, u' ');
        else
            out += text.at(i);
    }
    moved.back() = int(out.size());
    for (QTextLayout::FormatRange &range : formats) {
        const int end = moved[std::size_t(range.start + range.length)];
        range.start = moved[std::size_t(range.start)];
        range.length = end - range.start;
    }
    return {out, std::move(formats)};
}

// The colours the surface shows on a line, in order.
QList<QTextLayout::FormatRange> shownColours(const QTextBlock &block)
{
    QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    std::ranges::sort(formats, {}, &QTextLayout::FormatRange::start);
    return formats;
}

// Needs the ranges sorted by start: done is how much of the line is already inserted, and a range
// that overlaps it is cut to what lies beyond, so no character goes in twice. Gaps and the tail go
// in plain.
void insertLine(QTextCursor &cursor, const PrintedLine &line, const QTextCharFormat &plain)
{
    int done = 0;
    for (const QTextLayout::FormatRange &range : line.formats) {
        const int start = std::max(range.start, done);
        const int end = range.start + range.length;
        if (end <= start)
            continue;
        if (start > done)
            cursor.insertText(line.text.mid(done, start - done), plain);
        QTextCharFormat look = plain;
        look.merge(range.format);
        cursor.insertText(line.text.mid(start, end - start), look);
        done = end;
    }
    if (done < line.text.size())
        cursor.insertText(line.text.mid(done), plain);
}

} // namespace

namespace SourcePrint {

void print(RichTextBox *box, bool colours, QPagedPaintDevice *printer)
{
    // Blocks out of sight otherwise get their formats in idle steps, and could print with outdated
    // colours.
    if (colours)
        box->showColours();
    const QTextDocument *source = box->document();
    QTextDocument printed;
    printed.setDefaultFont(box->font());
    // Laid out on the printer, so that the column is measured as it prints.
    printed.documentLayout()->setPaintDevice(printer);
    // With a page size set, QTextDocument prints these pages as they are instead of laying out a
    // copy with margins of its own.
    printed.setPageSize(QSizeF(printer->width(), printer->height()));

    const QFontMetricsF metrics(box->font(), printer);
    const Document *document = box->editorDocument();
    const int digits = std::max(2, int(QString::number(document->lineCount()).size()));
    const qreal column = metrics.horizontalAdvance(QString(digits, u'0') + afterNumber);
    QTextBlockFormat lineFormat;
    lineFormat.setLeftMargin(column);
    // Cancels the margin for the first row, which begins with the number; wrapped rows start at
    // the margin.
    lineFormat.setTextIndent(-column);
    // At least 1, since withoutTabs takes a remainder by it.
    const int tabColumns = std::max(1, int(box->tabStopDistance() / box->fontMetrics().horizontalAdvance(u' ')));
    QTextCharFormat numberFormat;
    numberFormat.setForeground(QColor::fromRgb(numberGrey));
    QTextCharFormat plain;
    plain.setForeground(Qt::black);

    QTextCursor cursor(&printed);
    cursor.setBlockFormat(lineFormat);
    for (QTextBlock block = source->begin(); block.isValid(); block = block.next()) {
        // The pieces of a long line after its first go on in the same line.
        const bool goesOn = block != source->begin() && document->isSoftBreak(block.position() - 1);
        // A new document already has one block, so the first line goes into that.
        if (!goesOn) {
            if (block != source->begin())
                cursor.insertBlock(lineFormat);
            const QString number = QString::number(document->lineAt(block.position()) + 1);
            cursor.insertText(QString(digits - number.size(), figureSpace) + number + afterNumber, numberFormat);
        }
        insertLine(cursor,
                   withoutTabs(block.text(), colours ? shownColours(block) : QList<QTextLayout::FormatRange>(),
                               tabColumns),
                   plain);
    }
    printed.print(printer);
}

} // namespace SourcePrint
