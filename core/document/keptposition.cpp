/*
 * Holds the place in a text document cursor, which Qt moves along with each edit, and converts
 * between text() and text document positions on the way in and out.
 */
#include "core/document/keptposition.h"

#include "core/document/document.h"

KeptPosition::KeptPosition(const Document &document, AtInsertion atInsertion)
    : document_(document)
    , cursor_(document.text_)
{
    cursor_.setKeepPositionOnInsert(atInsertion == AtInsertion::Stays);
}

void KeptPosition::set(qint32 textPos)
{
    cursor_.setPosition(document_.toDocumentPosition(textPos));
}

qint32 KeptPosition::position() const
{
    return document_.toTextPosition(cursor_.position());
}
