#pragma once
// A document's blocks from the one that holds a text document position on,
// one after the other: its lines, and the pieces of a long line, after each
// of which its line goes on. A step to the next looks nothing up.

#include "core/document/documentcodec.h"

#include <QString>
#include <QTextBlock>

class Document;

class LineWalk
{
public:
    LineWalk(const Document &document, int documentPos);

    bool isLast() const { return !next_.isValid(); }
    // Goes on to the next line; not past the last.
    void next();

    int number() const { return block_.blockNumber(); }
    // The text document position where the line starts.
    int start() const { return start_; }
    // Without its line break.
    int length() const { return block_.length() - 1; }
    QString text() const { return block_.text(); }
    // The line break after the block as text() has it; empty after the last
    // and after a piece whose line goes on.
    QStringView lineBreak() const;

private:
    const Document &document_;
    QTextBlock block_;
    QTextBlock next_;
    int start_;
};
