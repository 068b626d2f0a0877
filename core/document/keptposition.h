#pragma once
// A text() position of a document that follows the edits of its text as a
// caret does: text put in before it moves it on, text removed around it
// leaves it where the removal was. Text put in just where it stands moves
// it on too, unless it stays.

#include <QTextCursor>

class Document;

class KeptPosition
{
public:
    enum class AtInsertion { MovesOn, Stays };

    KeptPosition(const Document &document, AtInsertion atInsertion);

    void set(qint32 textPos);
    qint32 position() const;

private:
    const Document &document_;
    QTextCursor cursor_;
};
