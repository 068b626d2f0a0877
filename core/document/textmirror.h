#pragma once
// The characters of a text document kept in step with its edits, so that
// whoever reads the text reads them in place instead of fetching the whole
// text each time. Positions are the text document's: a block break is one
// U+2029, and the final block break is no part of the text.

#include "core/document/gapbuffer.h"

#include <QString>

#include <utility>

class QTextDocument;

class TextMirror
{
public:
    explicit TextMirror(QTextDocument &document);

    // Takes over the text document's whole raw text, without copying it.
    void assign(QString rawText);
    // While a text is taken in from its end backwards: empty, with room for
    // all of it, then each part in front of those before it.
    void expect(qsizetype size);
    void prepend(QStringView units);
    // Follows an edit as QTextDocument::contentsChange reports it.
    void follow(int pos, int removed, int added);

    qsizetype size() const { return units_.size(); }
    // The raw text as two consecutive parts; valid until the next change.
    std::pair<QStringView, QStringView> parts() const { return units_.parts(); }
    // The units from..to as two consecutive parts, each within parts().
    std::pair<QStringView, QStringView> between(qsizetype from, qsizetype to) const;
    // The units from..to in one string.
    QString copy(qsizetype from, qsizetype to) const;

private:
    QTextDocument &document_;
    GapBuffer units_;
};
