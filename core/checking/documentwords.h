#pragma once
// The page-text words of any stretch of a document, read from the pieces of
// page text its markup model has, which follows every edit.

#include <QObject>
#include <QString>

#include <vector>

class DocumentMarkup;

class DocumentWords : public QObject
{
    Q_OBJECT
public:
    explicit DocumentWords(const DocumentMarkup *markup, QObject *parent = nullptr);

    struct Word {
        int position; // in the text document
        QString text;
    };
    // The words that reach into the stretch from..to, each whole.
    std::vector<Word> wordsIn(int from, int to) const;

private:
    const DocumentMarkup *markup_;
};
