#pragma once
// A file's text as the program reads it, for work on files that are not
// open: its code page, byte order mark and line breaks told by its bytes,
// and its bytes again for a changed text, with nothing added at the end.

#include "core/document/document.h"
#include "core/document/documentcodec.h"

#include <QString>

#include <optional>

struct FileText {
    QString text;
    DocumentFormat format;
    CodePageBasis basis = CodePageBasis::Assumed; // what told its code page
    FileIdentity identity; // when it was read
    QString failure;       // why it could not be read, in Russian; empty once read

    // The file read whole, in the code page its bytes tell or in the one given.
    static FileText read(const QString &path, std::optional<TextEncoding> encoding = std::nullopt);
    // The same for a file to be written again: one whose text would not
    // give back its own bytes is refused, so that nothing written from it
    // loses a byte.
    static FileText readToRewrite(const QString &path, std::optional<TextEncoding> encoding = std::nullopt);
    // The bytes of a text in the format, without the line break a saved
    // document gets at its end.
    static QByteArray bytes(QStringView text, const DocumentFormat &format);
};
