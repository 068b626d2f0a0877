#pragma once
// The page-text words of any stretch of a document's raw text, found without
// scanning from the document's start each time: the markup scan's state is
// kept at checkpoints through the text, and an edit drops those after it.

#include "core/checking/markupscanner.h"

#include <QObject>
#include <QString>

#include <vector>

class Document;

class DocumentWords : public QObject
{
    Q_OBJECT
public:
    explicit DocumentWords(const Document *document, QObject *parent = nullptr);

    struct Word {
        int position; // in the text document
        QString text;
    };
    // The words that reach into the stretch from..to, each whole.
    std::vector<Word> wordsIn(int from, int to);

private:
    struct Checkpoint {
        int position;
        MarkupScanner::State state;
    };
    void addCheckpoint();
    void dropAfter(int position);

    const Document *document_;
    std::vector<Checkpoint> checkpoints_{{0, {}}};
};
