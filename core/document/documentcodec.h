#pragma once
// Turns the bytes of a document file into text and back, losing no byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

enum class LineBreak { CrLf, Lf, Cr };
enum class TextEncoding { Windows1251, Utf8 };

struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::CrLf;
    bool operator==(const DocumentFormat &) const = default;
};

struct DecodedDocument {
    QString text;
    DocumentFormat format;
};

namespace DocumentCodec {

// UTF-8 when the bytes start with its byte order mark or hold at least one
// multi-byte sequence, and only if they decode to text that encodes back to
// the same bytes; Windows-1251 otherwise.
DecodedDocument decode(QByteArrayView bytes);

// The file's bytes: one line break is added unless the text ends with one;
// a character the encoding cannot hold is written as "&#NNNN;".
QByteArray encode(QStringView text, const DocumentFormat &format);

// The kind of the first line break; CR LF when there is none.
LineBreak lineBreakOf(QStringView text);
// The characters of a kind of line break.
QStringView lineBreakText(LineBreak kind);

// How the user is told the code page: "Windows-1251", "UTF-8", "UTF-8 с BOM".
QString encodingName(const DocumentFormat &format);
// The name a page declares for its code page ("windows-1251", "utf-8").
QString charsetName(TextEncoding encoding);

} // namespace DocumentCodec
