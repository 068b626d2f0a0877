#pragma once
// Turns the bytes of a document file into text and back, losing no byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

enum class LineBreak { CrLf, Lf, Cr };
enum class TextEncoding { Windows1251, Utf8, Koi8R, Cp866 };

struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::CrLf;
    // The bytes leave the code page open (ASCII only, or a new document), so
    // the code page the page declares in its head decides it on each write.
    bool declarationDecides = true;
    bool operator==(const DocumentFormat &) const = default;
};

struct DecodedDocument {
    QString text;
    DocumentFormat format;
};

namespace DocumentCodec {

// The code pages a document is read and written in, in the order menus list them.
std::span<const TextEncoding> encodings();

// UTF-8 when the bytes start with its byte order mark or hold at least one
// multi-byte sequence, and only if they decode to text that encodes back to
// the same bytes. ASCII only: the code page the head declares, Windows-1251
// when it declares none we know. Windows-1251 otherwise.
DecodedDocument decode(QByteArrayView bytes);
// The bytes read in the code page the user chose; none when they are not
// text in it (only UTF-8 can refuse bytes).
std::optional<DecodedDocument> decode(QByteArrayView bytes, TextEncoding encoding);

// A character that is written as other bytes than its own.
struct Substitution {
    char16_t character;
    QByteArrayView bytes;
};
// Appends the text in the code page; a character it cannot hold is written
// as "&#NNNN;".
void appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding,
                   std::span<const Substitution> substitutions = {});

// The file's bytes: the byte order mark, the text, and one line break unless
// the text ends with one (or with a character substituted by one).
QByteArray encode(QStringView text, const DocumentFormat &format,
                  std::span<const Substitution> substitutions = {});

// The format a file whose text starts with head is written in: while the
// declaration decides, the code page the head declares.
DocumentFormat formatForSave(const DocumentFormat &format, QStringView head);

bool isAscii(QByteArrayView bytes);
bool endsWithLineBreak(QStringView text);

// The kind of the first line break; CR LF when there is none.
LineBreak lineBreakOf(QStringView text);
// The characters and the bytes of a kind of line break.
QStringView lineBreakText(LineBreak kind);
QByteArrayView lineBreakBytes(LineBreak kind);

// How the user is told the code page: "Windows-1251", "UTF-8", "UTF-8 с BOM",
// "KOI8-R", "CP866".
QString encodingName(const DocumentFormat &format);
QString encodingName(TextEncoding encoding);
// The name a page declares for its code page ("windows-1251", "utf-8").
QString charsetName(TextEncoding encoding);
// The code page a declared name stands for, in any of its usual spellings.
std::optional<TextEncoding> encodingOfCharset(QStringView name);

} // namespace DocumentCodec
