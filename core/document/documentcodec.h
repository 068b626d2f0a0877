#pragma once
// Turns the bytes of a document file into text and back, losing no byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

enum class LineBreak { CrLf, Lf, Cr };
// The UTF-16 and UTF-32 forms are read only by their byte order mark and
// written with it.
enum class TextEncoding { Windows1251, Utf8, Koi8R, Cp866, Iso88595, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::CrLf;
    // The bytes leave the code page open (ASCII only, or a new document), so
    // the code page the page declares in its head decides it on each write.
    bool declarationDecides = true;
    // The bytes are no text (they hold NULs or control characters): they
    // are written back as they were, with no line break added at the end.
    bool binary = false;
    bool operator==(const DocumentFormat &) const = default;
};

// What decided the code page of a file read.
enum class CodePageBasis {
    Chosen,        // the user chose it
    ByteOrderMark, // the file starts with one
    Bytes,         // only UTF-8 reads them, or they are no text
    Declaration,   // the page declares it in its head
    Detection,     // the letters of the text tell it
    Assumed,       // nothing told: Windows-1251
};

struct DecodedDocument {
    QString text;
    DocumentFormat format;
    CodePageBasis basis = CodePageBasis::Assumed;
};

namespace DocumentCodec {

// The code pages the user chooses among, in the order menus list them (not
// those that need a byte order mark).
std::span<const TextEncoding> encodings();

// The text of a file's bytes, always in a code page that writes them back
// unchanged: the one of a byte order mark (UTF-8, UTF-16, UTF-32); UTF-8
// when the bytes hold a multi-byte sequence and are UTF-8 throughout; for
// ASCII, the code page the head declares, and Windows-1251 when it declares
// none we know. Other bytes are in a single-byte code page: the one the
// head declares, else the one the letters tell, else Windows-1251. Bytes
// that are no text are marked binary and read as UTF-8 when they are, else
// as Windows-1251.
DecodedDocument decode(QByteArrayView bytes);
// The bytes read in the code page the user chose; none when they are not
// text in it (UTF-8 can refuse bytes, UTF-16 and UTF-32 need their mark).
std::optional<DecodedDocument> decode(QByteArrayView bytes, TextEncoding encoding);

// Whether the bytes are no text: they hold a NUL, or control characters
// that text has not (more than one byte in a hundred).
bool isBinary(QByteArrayView bytes);

// A character that is written as other characters than itself.
struct Substitution {
    char16_t character;
    QStringView text;
};
// Appends the text in the code page; a character it cannot hold is written
// as "&#NNNN;".
void appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding,
                   std::span<const Substitution> substitutions = {});

// The file's bytes: the byte order mark, the text, and one line break unless
// the text is empty, ends with one (or with a character substituted by one)
// or is binary.
QByteArray encode(QStringView text, const DocumentFormat &format,
                  std::span<const Substitution> substitutions = {});

// The format a file whose text starts with head is written in: while the
// declaration decides, the code page the head declares.
DocumentFormat formatForSave(const DocumentFormat &format, QStringView head);

bool isAscii(QByteArrayView bytes);
bool endsWithLineBreak(QStringView text);

// The kind of the first line break; CR LF when there is none.
LineBreak lineBreakOf(QStringView text);
// The characters of a kind of line break.
QStringView lineBreakText(LineBreak kind);

// Whether a code page is read only by its byte order mark (UTF-16, UTF-32):
// no declaration and no menu chooses it.
bool needsByteOrderMark(TextEncoding encoding);

// Whether the code page writes the character as itself, not as a reference.
bool holds(TextEncoding encoding, char16_t character);

// How the user is told the code page: "Windows-1251", "UTF-8", "UTF-8 с BOM",
// "KOI8-R", "CP866", "ISO-8859-5", "UTF-16LE"...
QString encodingName(const DocumentFormat &format);
QString encodingName(TextEncoding encoding);
// The name a page declares for its code page ("windows-1251", "utf-8").
QString charsetName(TextEncoding encoding);
// The code page a declared name stands for, in any of its usual spellings.
std::optional<TextEncoding> encodingOfCharset(QStringView name);

} // namespace DocumentCodec
