#pragma once
// The code page a page declares in its head, <meta charset="..."> or
// <meta http-equiv="Content-Type" content="text/html; charset=...">, found
// as browsers find it: outside comments, before the body.

#include "core/document/documentcodec.h"

#include <QString>
#include <QStringView>

#include <optional>

struct CharsetDeclaration {
    // Where the declared name stands in the text.
    qsizetype position = 0;
    qsizetype length = 0;
    QString name;
    // None for a name of a code page the program does not write.
    std::optional<TextEncoding> encoding;

    // How much of a document's start is searched.
    static constexpr qsizetype searchedLength = 1 << 16;

    static std::optional<CharsetDeclaration> find(QStringView text);
    // Whether a start of a text is long enough that find gives for it what
    // it gives for the whole text.
    static bool isDecidedBy(QStringView head);
    // Where a new declaration goes: right after the <head> tag; none without one.
    static std::optional<qsizetype> insertionPoint(QStringView text);
    // A whole declaration naming the code page, as the startup document has it.
    static QString element(TextEncoding encoding);
};
