/*
 * Turns a file's bytes into text with its format, and text back into bytes. Decoding tries UTF-8
 * first and falls back to Windows-1251 when the bytes are not valid UTF-8, or are plain ASCII
 * without a byte order mark. Encoding follows the format passed in, and in Windows-1251 replaces
 * characters the code page lacks with numeric character references.
 */
#include "app/documentcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <bitset>
#include <optional>

namespace {

constexpr char windows1251[] = "windows-1251";
constexpr QByteArrayView utf8ByteOrderMark("\xEF\xBB\xBF");

// Characters that Windows-1251 holds and gives back unchanged, as Qt's own
// decoder reports them.
const std::bitset<0x10000> &windows1251Characters()
{
    // Built on the first call by decoding all 256 byte values, then shared by later calls.
    static const std::bitset<0x10000> characters = [] {
        QByteArray everyByte(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            everyByte[b] = char(b);
        QStringDecoder decoder(windows1251);
        const QString decoded = decoder.decode(everyByte);
        std::bitset<0x10000> set;
        for (const QChar c : decoded)
            set.set(c.unicode());
        return set;
    }();
    return characters;
}

bool holdsInWindows1251(QChar c)
{
    return c.unicode() < 0x80 || windows1251Characters().test(c.unicode());
}

// An empty result means "not recognisably UTF-8" and sends decode to Windows-1251.
std::optional<QString> decodeUtf8(QByteArrayView bytes, bool byteOrderMark)
{
    const QByteArrayView body = byteOrderMark ? bytes.sliced(utf8ByteOrderMark.size()) : bytes;
    // A second byte order mark belongs to the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    // A non-ASCII character takes more bytes in UTF-8 than units in UTF-16 (2 or 3 against 1, 4
    // against 2), so equal sizes mean ASCII alone. Empty input ends here too.
    if (!byteOrderMark && text.size() == body.size())
        return std::nullopt; // plain ASCII
    // Text that would not encode back to the same bytes is turned down, as saving it would alter
    // the file.
    if (text.toUtf8() != body)
        return std::nullopt;
    return text;
}

// Runs the code page holds are encoded whole, with references between them: "a→b" gives "a", then
// "&#8594;", then "b".
QByteArray encodeWindows1251(QStringView text)
{
    QStringEncoder encoder(windows1251);
    const auto firstForeign = std::find_if_not(text.begin(), text.end(), holdsInWindows1251);
    if (firstForeign == text.end())
        return encoder.encode(text);

    QByteArray bytes;
    bytes.reserve(text.size() + 16);
    qsizetype runStart = 0;
    qsizetype i = firstForeign - text.begin();
    while (i < text.size()) {
        if (holdsInWindows1251(text[i])) {
            ++i;
            continue;
        }
        bytes += encoder.encode(text.sliced(runStart, i - runStart));
        char32_t codePoint = text[i].unicode();
        qsizetype length = 1;
        // A surrogate pair is one character and gets one reference: U+1F600 becomes "&#128512;",
        // and both units are skipped.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        bytes += "&#" + QByteArray::number(uint(codePoint)) + ';';
        i += length;
        runStart = i;
    }
    bytes += encoder.encode(text.sliced(runStart));
    return bytes;
}

bool endsWithLineBreak(QStringView text)
{
    return text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
}

} // namespace

namespace DocumentCodec {

// The first \n decides: in "a\r\nb" it follows a \r, so CrLf; in "\na" it stands at 0, so Lf. Text
// without any \n counts as CrLf.
LineBreak lineBreakOf(QStringView text)
{
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak <= 0)
        return firstBreak == 0 ? LineBreak::Lf : LineBreak::CrLf;
    return text[firstBreak - 1] == QLatin1Char('\r') ? LineBreak::CrLf : LineBreak::Lf;
}

DecodedDocument decode(QByteArrayView bytes)
{
    DecodedDocument document;
    const bool byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    if (std::optional<QString> utf8 = decodeUtf8(bytes, byteOrderMark)) {
        document.text = std::move(*utf8);
        document.format.encoding = TextEncoding::Utf8;
        document.format.byteOrderMark = byteOrderMark;
    } else {
        QStringDecoder decoder(windows1251);
        document.text = decoder.decode(bytes);
    }
    document.format.lineBreak = lineBreakOf(document.text);
    return document;
}

QByteArray encode(QStringView text, const DocumentFormat &format)
{
    QByteArray bytes;
    if (format.encoding == TextEncoding::Utf8) {
        if (format.byteOrderMark)
            bytes = utf8ByteOrderMark.toByteArray();
        bytes += text.toUtf8();
    } else {
        bytes = encodeWindows1251(text);
    }
    // Text that lacks a final line break gains one in the bytes; the caller's text stays as it is.
    if (!endsWithLineBreak(text))
        bytes += format.lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
    return bytes;
}

} // namespace DocumentCodec
