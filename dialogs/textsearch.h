#pragma once
// Finds a text in an editing surface without regard to case, in the
// surface's text() positions, reading the document where it lives.

#include "dialogs/documentmirror.h"

#include <QString>

#include <optional>

class RichTextBox;

class TextSearch
{
public:
    explicit TextSearch(const RichTextBox *box);

    // The start of the first match that starts at or after from. An empty
    // text matches at from while a character follows.
    std::optional<qint32> find(const QString &text, qint32 from);

private:
    const RichTextBox *box_;
    DocumentMirror mirror_;
};
