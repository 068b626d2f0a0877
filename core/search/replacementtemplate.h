#pragma once
// What a match is replaced by. Plain text is taken as written. With regular
// expressions it may name what the expression captured: \0 to \9 and $0 to
// $99 by number, ${name} by name, $& the whole match; \n is a line break of
// the document's kind, \t a tab, \\ and $$ the characters themselves.

#include "core/search/searchpattern.h"

#include <QString>

#include <vector>

class ReplacementTemplate
{
public:
    ReplacementTemplate(const QString &text, const SearchPattern &pattern, const QString &lineBreak);

    // Appends the replacement of a match in text to out. The whole match is
    // the text matched, with any line break it takes in.
    void appendTo(QString &out, QStringView text, const TextMatch &match) const;
    QString expand(QStringView text, const TextMatch &match) const;

private:
    struct Piece {
        QString literal;
        int group = -1;  // a captured group by number, or
        QString name;    // by name, when group is -1 and literal empty
    };
    void parse(const QString &text, int groupCount, const QString &lineBreak);
    void addLiteral(QStringView text);

    std::vector<Piece> pieces_;
};
