#pragma once
// Replaces every match of a pattern within a range of a document, as one
// undoable edit. The document is changed line by line: each line that holds
// matches is written again whole, which a text document does far faster than
// an edit for each match or one edit of everything.

#include "core/search/replacementtemplate.h"
#include "core/search/textfinder.h"

class Document;

class ReplaceAll
{
public:
    struct Result {
        qsizetype count = 0;
        // In text() positions of the new text: just after the last replacement.
        qsizetype endOfLast = 0;
        // How much longer the text became.
        qsizetype lengthChange = 0;
    };

    // text is the document's text(), range a part of it. Within an undo step
    // begun before, the edit is part of that step. Nothing changes when there
    // is no match.
    static Result run(Document &document, QStringView text, const SearchPattern &pattern,
                      const ReplacementTemplate &replacement, TextRange range);

private:
    // The lines from start to end written again as text.
    struct LineEdit {
        qsizetype start;
        qsizetype end;
        QString text;
    };
    static std::vector<LineEdit> lineEdits(QStringView text, const SearchPattern &pattern,
                                           const ReplacementTemplate &replacement, TextRange range,
                                           Result &result);
    static void apply(Document &document, QStringView text, std::vector<LineEdit> &edits);
};
