#pragma once
// Text document positions of text() positions asked for in an order that
// never goes back, found by walking the lines forward from the first one:
// for a sorted list of positions, far cheaper than a look-up for each.

#include "core/document/linewalk.h"

class Document;

class ForwardPositions
{
public:
    ForwardPositions(const Document &document, qint32 firstTextPos);

    int operator()(qint32 textPos);

private:
    const qint32 length_;
    LineWalk line_;
    qint32 lineTextStart_;
};
