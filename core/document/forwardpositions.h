#pragma once
// Text document positions of text() positions asked for in an order that
// never goes back, found by walking the blocks forward from the first one:
// for a sorted list of positions, far cheaper than a look-up for each.

#include <QTextBlock>

class Document;

class ForwardPositions
{
public:
    ForwardPositions(const Document &document, qint32 firstTextPos);

    int operator()(qint32 textPos);

private:
    const Document &document_;
    const qint32 length_;
    QTextBlock block_;
    int blockStart_;
    qint32 blockTextStart_;
};
