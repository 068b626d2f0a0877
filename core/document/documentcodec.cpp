#include "core/document/documentcodec.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/codepagedetection.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct CodePage {
    TextEncoding encoding;
    const char *converterName; // as Qt's converters know it
    const char *charset;       // as a page declares it
    const char *shownName;
    // The spellings browsers accept in a declaration, lower case.
    std::array<const char *, 5> labels;
};

constexpr CodePage codePages[] = {
    {TextEncoding::Windows1251, "windows-1251", "windows-1251", "Windows-1251",
     {"windows-1251", "cp1251", "x-cp1251"}},
    {TextEncoding::Utf8, "UTF-8", "utf-8", "UTF-8", {"utf-8", "utf8", "unicode-1-1-utf-8"}},
    {TextEncoding::Koi8R, "KOI8-R", "koi8-r", "KOI8-R", {"koi8-r", "koi8_r", "koi8", "koi", "cskoi8r"}},
    {TextEncoding::Cp866, "IBM866", "ibm866", "CP866", {"ibm866", "cp866", "866", "csibm866"}},
    {TextEncoding::Iso88595, "ISO-8859-5", "iso-8859-5", "ISO-8859-5",
     {"iso-8859-5", "iso8859-5", "iso_8859-5", "cyrillic", "csisolatincyrillic"}},
    {TextEncoding::Utf16Le, "UTF-16LE", "utf-16le", "UTF-16LE", {"utf-16le", "utf-16"}},
    {TextEncoding::Utf16Be, "UTF-16BE", "utf-16be", "UTF-16BE", {"utf-16be"}},
    {TextEncoding::Utf32Le, "UTF-32LE", "utf-32le", "UTF-32LE", {"utf-32le", "utf-32"}},
    {TextEncoding::Utf32Be, "UTF-32BE", "utf-32be", "UTF-32BE", {"utf-32be"}},
};

constexpr TextEncoding encodingOrder[] = {TextEncoding::Windows1251, TextEncoding::Utf8, TextEncoding::Koi8R,
                                          TextEncoding::Cp866, TextEncoding::Iso88595};

const CodePage &codePage(TextEncoding encoding)
{
    return *std::find_if(std::begin(codePages), std::end(codePages),
                         [encoding](const CodePage &page) { return page.encoding == encoding; });
}

struct ByteOrderMark {
    TextEncoding encoding;
    QByteArrayView bytes;
};

// UTF-32LE before UTF-16LE, whose mark starts its own.
constexpr ByteOrderMark byteOrderMarks[] = {
    {TextEncoding::Utf32Le, QByteArrayView("\xFF\xFE\0\0", 4)},
    {TextEncoding::Utf32Be, QByteArrayView("\0\0\xFE\xFF", 4)},
    {TextEncoding::Utf8, QByteArrayView("\xEF\xBB\xBF", 3)},
    {TextEncoding::Utf16Le, QByteArrayView("\xFF\xFE", 2)},
    {TextEncoding::Utf16Be, QByteArrayView("\xFE\xFF", 2)},
};

QByteArrayView byteOrderMarkOf(TextEncoding encoding)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (mark.encoding == encoding)
            return mark.bytes;
    }
    return {};
}

constexpr QByteArrayView utf8ByteOrderMark("\xEF\xBB\xBF");
// The longest reference, "&#1114111;".
constexpr qsizetype longestReference = 10;

bool isAscii(char16_t c)
{
    return c < 0x80;
}

// A buffer written from the front that grows on demand.
template <typename String>
class Writer
{
public:
    using Char = std::remove_reference_t<decltype(*std::declval<String>().data())>;

    // Appends to what the string holds, with room for about expected more,
    // or for all it has reserved.
    Writer(String &buffer, qsizetype expected) : buffer_(buffer), used_(buffer.size())
    {
        buffer_.resize(std::max(used_ + expected, buffer_.capacity()));
    }

    // Room for at least n more characters at the end.
    Char *room(qsizetype n)
    {
        if (used_ + n > buffer_.size())
            buffer_.resize(std::max(used_ + n, buffer_.size() * 2));
        return buffer_.data() + used_;
    }
    void wroteUpTo(const Char *end) { used_ = end - buffer_.constData(); }
    void append(QByteArrayView bytes) { wroteUpTo(std::copy(bytes.begin(), bytes.end(), room(bytes.size()))); }
    void finish() { buffer_.truncate(used_); }

private:
    String &buffer_;
    qsizetype used_;
};

using ByteWriter = Writer<QByteArray>;

// The byte each character a single-byte code page holds is written as:
// ASCII as itself, as the code pages here agree with it (and as it is read),
// the others as Qt's converters give them, where they come back unchanged
// both ways; noByte for the characters it cannot hold.
class SingleByteTable
{
public:
    static constexpr quint16 noByte = 0xFFFF;

    explicit SingleByteTable(const char *converterName) : bytes_(std::make_unique<Bytes>())
    {
        bytes_->fill(noByte);
        for (char16_t c = 0; c < 0x80; ++c)
            (*bytes_)[c] = c;
        QStringDecoder decoder(converterName);
        QStringEncoder encoder(converterName);
        for (int b = 0x80; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString character = decoder.decode(byte);
            if (character.size() == 1 && character[0] != QChar::ReplacementCharacter
                && !isAscii(character[0].unicode()) && QByteArray(encoder.encode(character)) == byte)
                (*bytes_)[character[0].unicode()] = quint16(b);
        }
    }
    quint16 operator[](char16_t c) const { return (*bytes_)[c]; }

private:
    using Bytes = std::array<quint16, 0x10000>;
    std::unique_ptr<Bytes> bytes_;
};

const SingleByteTable &singleByteTable(TextEncoding encoding)
{
    static const SingleByteTable windows1251(codePage(TextEncoding::Windows1251).converterName);
    static const SingleByteTable koi8r(codePage(TextEncoding::Koi8R).converterName);
    static const SingleByteTable cp866(codePage(TextEncoding::Cp866).converterName);
    static const SingleByteTable iso88595(codePage(TextEncoding::Iso88595).converterName);
    switch (encoding) {
    case TextEncoding::Koi8R:
        return koi8r;
    case TextEncoding::Cp866:
        return cp866;
    case TextEncoding::Iso88595:
        return iso88595;
    default:
        return windows1251;
    }
}

const DocumentCodec::Substitution *substitutionOf(char16_t c, std::span<const DocumentCodec::Substitution> substitutions)
{
    const auto found = std::find_if(substitutions.begin(), substitutions.end(),
                                    [c](const DocumentCodec::Substitution &s) { return s.character == c; });
    return found == substitutions.end() ? nullptr : &*found;
}

// A substitution with its text in the bytes of the code page.
struct Replacement {
    char16_t character;
    QByteArray bytes;
};
using Replacements = std::vector<Replacement>;

const Replacement *replacementOf(char16_t c, const Replacements &replacements)
{
    const auto found = std::find_if(replacements.begin(), replacements.end(),
                                    [c](const Replacement &r) { return r.character == c; });
    return found == replacements.end() ? nullptr : &*found;
}

// Writes the character at p that the code page cannot hold as itself: its
// replacement, or a reference (a surrogate pair as one). Returns what follows it.
const QChar *writeSpecial(ByteWriter &out, const QChar *p, const QChar *end, const Replacements &replacements)
{
    if (const Replacement *replacement = replacementOf(p->unicode(), replacements)) {
        out.append(replacement->bytes);
        return p + 1;
    }
    char32_t codePoint = p->unicode();
    if (p->isHighSurrogate() && p + 1 != end && p[1].isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(p[0], p[1]);
        ++p;
    }
    const QByteArray reference = "&#" + QByteArray::number(uint(codePoint)) + ';';
    out.wroteUpTo(std::copy(reference.begin(), reference.end(), out.room(longestReference)));
    return p + 1;
}

void appendSingleByte(ByteWriter &out, QStringView text, const SingleByteTable &table,
                      const Replacements &replacements)
{
    // In pieces, each with room for one byte a character.
    constexpr qsizetype piece = 1 << 14;
    const QChar *p = text.begin();
    while (p != text.end()) {
        const QChar *pieceEnd = p + std::min<qsizetype>(piece, text.end() - p);
        char *o = out.room(pieceEnd - p);
        while (p < pieceEnd) {
            // Four ASCII characters at a time, as they are.
            constexpr quint64 beyondAscii = 0xFF80FF80FF80FF80;
            quint64 four;
            while (pieceEnd - p >= 4 && (std::memcpy(&four, p, sizeof four), (four & beyondAscii) == 0)) {
                o[0] = char(four);
                o[1] = char(four >> 16);
                o[2] = char(four >> 32);
                o[3] = char(four >> 48);
                o += 4;
                p += 4;
            }
            if (p == pieceEnd)
                break;
            const quint16 byte = table[p->unicode()];
            if (byte != SingleByteTable::noByte) {
                *o++ = char(byte);
                ++p;
                continue;
            }
            out.wroteUpTo(o);
            p = writeSpecial(out, p, text.end(), replacements);
            o = out.room(std::max<qsizetype>(pieceEnd - p, 0));
        }
        out.wroteUpTo(o);
    }
}

// Writes the runs between replaced characters with the encoder, which holds
// every character, and the replacements' bytes between them.
void appendConverted(ByteWriter &out, QStringView text, QStringEncoder &encoder, const Replacements &replacements)
{
    // The next place of each replaced character; -1 when none follows.
    std::vector<qsizetype> next;
    for (const Replacement &replacement : replacements)
        next.push_back(text.indexOf(QChar(replacement.character)));
    qsizetype from = 0;
    for (;;) {
        std::size_t nearest = replacements.size();
        for (std::size_t k = 0; k < replacements.size(); ++k) {
            if (next[k] >= 0 && (nearest == replacements.size() || next[k] < next[nearest]))
                nearest = k;
        }
        const qsizetype runEnd = nearest == replacements.size() ? text.size() : next[nearest];
        const QStringView run = text.sliced(from, runEnd - from);
        if (!run.isEmpty())
            out.wroteUpTo(encoder.appendToBuffer(out.room(encoder.requiredSpace(run.size())), run));
        if (nearest == replacements.size())
            return;
        out.append(replacements[nearest].bytes);
        from = runEnd + 1;
        next[nearest] = text.indexOf(QChar(replacements[nearest].character), from);
    }
}

QString decodeSingleByte(QByteArrayView bytes, TextEncoding encoding)
{
    QStringDecoder decoder(codePage(encoding).converterName);
    QString decoded;
    Writer<QString> text(decoded, bytes.size());
    const auto isAsciiByte = [](char b) { return isAscii(uchar(b)); };
    auto p = bytes.begin();
    while (p != bytes.end()) {
        const auto asciiEnd = std::find_if_not(p, bytes.end(), isAsciiByte);
        text.wroteUpTo(std::transform(p, asciiEnd, text.room(asciiEnd - p),
                                      [](char b) { return QChar(uchar(b)); }));
        const auto runEnd = std::find_if(asciiEnd, bytes.end(), isAsciiByte);
        const QByteArrayView run(asciiEnd, runEnd - asciiEnd);
        if (!run.isEmpty())
            text.wroteUpTo(decoder.appendToBuffer(text.room(decoder.requiredSpace(run.size())), run));
        p = runEnd;
    }
    text.finish();
    return decoded;
}

// Whether the bytes end in a UTF-8 sequence cut short, which the decoder
// keeps back for bytes that never come rather than call an error. Any other
// fault at the end is the decoder's error.
bool endsInsideSequence(QByteArrayView bytes)
{
    const auto isContinuation = [](char byte) { return (uchar(byte) & 0xC0) == 0x80; };
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && bytes.size() - lead < 4 && isContinuation(bytes[lead]))
        --lead;
    if (lead < 0)
        return false;
    const uchar first = uchar(bytes[lead]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return bytes.size() - lead < length;
}

// The text when the bytes are UTF-8 that decodes and encodes back unchanged.
std::optional<QString> decodeUtf8(QByteArrayView bytes, bool byteOrderMark)
{
    const QByteArrayView body = byteOrderMark ? bytes.sliced(utf8ByteOrderMark.size()) : bytes;
    // A second byte order mark belongs to the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text(decoder.requiredSpace(body.size()), Qt::Uninitialized);
    QChar *out = text.data();
    // In pieces, so that a Windows-1251 file is turned down at its first letter.
    constexpr qsizetype piece = 1 << 16;
    for (qsizetype pos = 0; pos < body.size(); pos += piece) {
        out = decoder.appendToBuffer(out, body.sliced(pos, std::min(piece, body.size() - pos)));
        if (decoder.hasError())
            return std::nullopt;
    }
    if (endsInsideSequence(body))
        return std::nullopt;
    text.truncate(out - text.constData());
    return text;
}

// The text after a UTF-16 or UTF-32 byte order mark, when it encodes back
// to the same bytes.
std::optional<QString> decodeWide(QByteArrayView bytes, TextEncoding encoding)
{
    const QByteArrayView mark = byteOrderMarkOf(encoding);
    if (!bytes.startsWith(mark))
        return std::nullopt;
    const QByteArrayView body = bytes.sliced(mark.size());
    const char *name = codePage(encoding).converterName;
    QStringDecoder decoder(name, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(body);
    QStringEncoder encoder(name);
    if (decoder.hasError() || QByteArray(encoder.encode(text)) != body)
        return std::nullopt;
    return text;
}

DecodedDocument decoded(QString text, TextEncoding encoding, bool byteOrderMark, bool declarationDecides,
                        CodePageBasis basis)
{
    DecodedDocument document;
    document.format.lineBreak = DocumentCodec::lineBreakOf(text);
    document.text = std::move(text);
    document.format.encoding = encoding;
    document.format.byteOrderMark = byteOrderMark;
    document.format.declarationDecides = declarationDecides;
    document.basis = basis;
    return document;
}

// The text of a file whose byte order mark tells its code page; none
// without one, or when the bytes after it are not text in it.
std::optional<DecodedDocument> decodeByMark(QByteArrayView bytes)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        std::optional<QString> text = mark.encoding == TextEncoding::Utf8 ? decodeUtf8(bytes, true)
                                                                          : decodeWide(bytes, mark.encoding);
        if (!text)
            return std::nullopt;
        return decoded(std::move(*text), mark.encoding, true, false, CodePageBasis::ByteOrderMark);
    }
    return std::nullopt;
}

// The single-byte code page the head of bytes beyond ASCII declares.
std::optional<TextEncoding> declaredSingleByte(QByteArrayView bytes)
{
    // ASCII reads the same in all of them.
    const QByteArrayView head = bytes.first(std::min(bytes.size(), CharsetDeclaration::searchedLength));
    const auto declaration = CharsetDeclaration::find(QString::fromLatin1(head));
    if (!declaration || !declaration->encoding || *declaration->encoding == TextEncoding::Utf8
        || DocumentCodec::needsByteOrderMark(*declaration->encoding))
        return std::nullopt;
    return declaration->encoding;
}

// Whether each byte is one no text holds: the C0 controls but tab, line
// breaks, form feeds, escape and the end-of-file mark of old DOS files.
constexpr std::array<bool, 256> controlBytes = [] {
    std::array<bool, 256> control{};
    for (int b = 0; b < 0x20; ++b)
        control[std::size_t(b)] = true;
    for (const int text : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1A, 0x1B})
        control[std::size_t(text)] = false;
    return control;
}();

} // namespace

namespace DocumentCodec {

std::span<const TextEncoding> encodings()
{
    return encodingOrder;
}

QString encodingName(TextEncoding encoding)
{
    return QString::fromLatin1(codePage(encoding).shownName);
}

QString encodingName(const DocumentFormat &format)
{
    if (format.encoding == TextEncoding::Utf8 && format.byteOrderMark)
        return QStringLiteral("UTF-8 с BOM");
    return encodingName(format.encoding);
}

QString charsetName(TextEncoding encoding)
{
    return QString::fromLatin1(codePage(encoding).charset);
}

std::optional<TextEncoding> encodingOfCharset(QStringView name)
{
    for (const CodePage &page : codePages) {
        for (const char *label : page.labels) {
            if (label && name.compare(QLatin1String(label), Qt::CaseInsensitive) == 0)
                return page.encoding;
        }
    }
    return std::nullopt;
}

LineBreak lineBreakOf(QStringView text)
{
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    const auto first = std::find_if(text.begin(), text.end(), isBreak);
    if (first == text.end())
        return LineBreak::CrLf;
    if (*first == QLatin1Char('\n'))
        return LineBreak::Lf;
    return first + 1 != text.end() && first[1] == QLatin1Char('\n') ? LineBreak::CrLf : LineBreak::Cr;
}

QStringView lineBreakText(LineBreak kind)
{
    static constexpr char16_t texts[][3] = {u"\r\n", u"\n", u"\r"};
    return QStringView(texts[std::size_t(kind)]);
}

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: no high bit in any of them.
    constexpr quint64 highBits = 0x8080808080808080;
    qsizetype at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (word & highBits)
            return false;
    }
    return std::all_of(bytes.begin() + at, bytes.end(), [](char b) { return uchar(b) < 0x80; });
}

bool endsWithLineBreak(QStringView text)
{
    return text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
}

bool holds(TextEncoding encoding, char16_t character)
{
    if (encoding == TextEncoding::Utf8 || needsByteOrderMark(encoding))
        return !QChar::isSurrogate(character);
    return singleByteTable(encoding)[character] != SingleByteTable::noByte;
}

bool needsByteOrderMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be
        || encoding == TextEncoding::Utf32Le || encoding == TextEncoding::Utf32Be;
}

bool isBinary(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return true;
    const auto controlsIn = [](QByteArrayView part) {
        return std::count_if(part.begin(), part.end(), [](char b) { return controlBytes[uchar(b)]; });
    };
    // Eight bytes at a time: only a word with a byte below 0x20 is looked into.
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highBits = 0x8080808080808080;
    qsizetype controls = 0;
    qsizetype at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if ((word - 0x20 * ones) & ~word & highBits)
            controls += controlsIn(bytes.sliced(at, 8));
    }
    controls += controlsIn(bytes.sliced(at));
    return controls * 100 > bytes.size();
}

DecodedDocument decode(QByteArrayView bytes)
{
    if (std::optional<DecodedDocument> marked = decodeByMark(bytes))
        return std::move(*marked);
    const bool binary = isBinary(bytes);
    const bool ascii = isAscii(bytes);
    if (ascii && !binary) {
        // ASCII reads the same in every code page here; the head names the one to write.
        QString text = decodeSingleByte(bytes, TextEncoding::Windows1251);
        const auto declaration = CharsetDeclaration::find(text);
        const bool declared = declaration && declaration->encoding && !needsByteOrderMark(*declaration->encoding);
        return decoded(std::move(text), declared ? *declaration->encoding : TextEncoding::Windows1251, false, true,
                       declared ? CodePageBasis::Declaration : CodePageBasis::Assumed);
    }
    std::optional<QString> utf8 = ascii ? std::nullopt : decodeUtf8(bytes, false);
    // Among the single-byte code pages the bytes cannot tell; the page's
    // own word counts first. Bytes that are no text are read byte for byte.
    CodePageBasis basis = utf8 || binary ? CodePageBasis::Bytes : CodePageBasis::Declaration;
    std::optional<TextEncoding> encoding = utf8 ? TextEncoding::Utf8 : binary ? TextEncoding::Windows1251
                                                                             : declaredSingleByte(bytes);
    if (!encoding) {
        encoding = CodePageDetection::detect(bytes);
        basis = encoding ? CodePageBasis::Detection : CodePageBasis::Assumed;
    }
    const TextEncoding read = encoding.value_or(TextEncoding::Windows1251);
    DecodedDocument document = decoded(utf8 ? std::move(*utf8) : decodeSingleByte(bytes, read), read, false, false,
                                       basis);
    document.format.binary = binary;
    return document;
}

std::optional<DecodedDocument> decode(QByteArrayView bytes, TextEncoding encoding)
{
    std::optional<QString> text;
    bool byteOrderMark = false;
    if (encoding == TextEncoding::Utf8) {
        byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
        text = decodeUtf8(bytes, byteOrderMark);
    } else if (needsByteOrderMark(encoding)) {
        byteOrderMark = true;
        text = decodeWide(bytes, encoding);
    } else {
        text = decodeSingleByte(bytes, encoding);
    }
    if (!text)
        return std::nullopt;
    DecodedDocument document = decoded(std::move(*text), encoding, byteOrderMark, false, CodePageBasis::Chosen);
    document.format.binary = !byteOrderMark && isBinary(bytes);
    return document;
}

void appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding,
                   std::span<const Substitution> substitutions)
{
    Replacements replacements;
    for (const Substitution &substitution : substitutions) {
        Replacement replacement{substitution.character, {}};
        appendEncoded(replacement.bytes, substitution.text, encoding);
        replacements.push_back(std::move(replacement));
    }
    const CodePage &page = codePage(encoding);
    ByteWriter writer(out, text.size());
    if (encoding == TextEncoding::Utf8 || needsByteOrderMark(encoding)) {
        QStringEncoder encoder(page.converterName);
        appendConverted(writer, text, encoder, replacements);
    } else {
        appendSingleByte(writer, text, singleByteTable(encoding), replacements);
    }
    writer.finish();
}

QByteArray encode(QStringView text, const DocumentFormat &format, std::span<const Substitution> substitutions)
{
    QByteArray bytes;
    // Room enough not to move the bytes while they are written: line breaks
    // may take two bytes, letters up to three in UTF-8 and four in UTF-32.
    // Room never written costs no memory.
    const qsizetype bytesPerCharacter = format.encoding == TextEncoding::Utf8 ? 3
                                        : needsByteOrderMark(format.encoding) ? 4
                                                                              : 2;
    bytes.reserve(text.size() * bytesPerCharacter + 16);
    if (format.byteOrderMark)
        bytes += byteOrderMarkOf(format.encoding);
    appendEncoded(bytes, text, format.encoding, substitutions);
    const Substitution *last = text.isEmpty() ? nullptr : substitutionOf(text.back().unicode(), substitutions);
    const bool substitutedBreak = last && endsWithLineBreak(last->text);
    if (!format.binary && !text.isEmpty() && !endsWithLineBreak(text) && !substitutedBreak)
        appendEncoded(bytes, lineBreakText(format.lineBreak), format.encoding);
    return bytes;
}

DocumentFormat formatForSave(const DocumentFormat &format, QStringView head)
{
    if (!format.declarationDecides)
        return format;
    const auto declaration = CharsetDeclaration::find(head);
    if (!declaration || !declaration->encoding || needsByteOrderMark(*declaration->encoding))
        return format;
    DocumentFormat declared = format;
    declared.encoding = *declaration->encoding;
    declared.byteOrderMark = format.byteOrderMark && declared.encoding == TextEncoding::Utf8;
    return declared;
}

} // namespace DocumentCodec
