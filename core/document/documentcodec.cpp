#include "core/document/documentcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <bitset>
#include <optional>

namespace {

constexpr char windows1251[] = "windows-1251";
constexpr QByteArrayView utf8ByteOrderMark("\xEF\xBB\xBF");
// The longest reference, "&#1114111;".
constexpr qsizetype longestReference = 10;

// Windows-1251 agrees with ASCII below 0x80, so those characters are copied
// as they are; everything else goes through Qt's converter.
bool isAscii(char16_t c)
{
    return c < 0x80;
}

// Characters that Windows-1251 holds and gives back unchanged, as Qt's own
// decoder reports them.
const std::bitset<0x10000> &windows1251Characters()
{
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

// A buffer written from the front that grows on demand.
template <typename String>
class Writer
{
public:
    using Char = std::remove_reference_t<decltype(*std::declval<String>().data())>;

    explicit Writer(qsizetype capacity) : buffer_(capacity, Qt::Uninitialized) {}

    // Room for at least n more characters at the end.
    Char *room(qsizetype n)
    {
        if (used_ + n > buffer_.size())
            buffer_.resize(std::max(used_ + n, buffer_.size() * 2));
        return buffer_.data() + used_;
    }
    void wroteUpTo(const Char *end) { used_ = end - buffer_.constData(); }
    String take()
    {
        buffer_.truncate(used_);
        return std::move(buffer_);
    }

private:
    String buffer_;
    qsizetype used_ = 0;
};

QString decodeWindows1251(QByteArrayView bytes)
{
    QStringDecoder decoder(windows1251);
    Writer<QString> text(bytes.size());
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
    return text.take();
}

QByteArray encodeWindows1251(QStringView text)
{
    QStringEncoder encoder(windows1251);
    const auto &held = windows1251Characters();
    const auto isHeldBeyondAscii = [&held](QChar c) { return !isAscii(c.unicode()) && held.test(c.unicode()); };
    // Room for the final line break too, so that adding it copies nothing.
    Writer<QByteArray> bytes(text.size() + 2);
    auto p = text.begin();
    while (p != text.end()) {
        const auto asciiEnd = std::find_if_not(p, text.end(), [](QChar c) { return isAscii(c.unicode()); });
        bytes.wroteUpTo(std::transform(p, asciiEnd, bytes.room(asciiEnd - p),
                                       [](QChar c) { return char(c.unicode()); }));
        const auto runEnd = std::find_if_not(asciiEnd, text.end(), isHeldBeyondAscii);
        const QStringView run(asciiEnd, runEnd);
        if (!run.isEmpty())
            bytes.wroteUpTo(encoder.appendToBuffer(bytes.room(encoder.requiredSpace(run.size())), run));
        p = runEnd;
        if (p == text.end() || isAscii(p->unicode()))
            continue;
        // A character Windows-1251 cannot hold, written as a reference.
        char32_t codePoint = p->unicode();
        if (p->isHighSurrogate() && p + 1 != text.end() && p[1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(p[0], p[1]);
            ++p;
        }
        ++p;
        const QByteArray reference = "&#" + QByteArray::number(uint(codePoint)) + ';';
        bytes.wroteUpTo(std::copy(reference.begin(), reference.end(), bytes.room(longestReference)));
    }
    return bytes.take();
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
    text.truncate(out - text.constData());
    if (!byteOrderMark && text.size() == body.size())
        return std::nullopt; // plain ASCII
    if (text.toUtf8() != body)
        return std::nullopt; // a sequence cut short at the end
    return text;
}

bool endsWithLineBreak(QStringView text)
{
    return text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
}

} // namespace

namespace DocumentCodec {

QString encodingName(const DocumentFormat &format)
{
    if (format.encoding == TextEncoding::Windows1251)
        return QStringLiteral("Windows-1251");
    return format.byteOrderMark ? QStringLiteral("UTF-8 с BOM") : QStringLiteral("UTF-8");
}

QString charsetName(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? QStringLiteral("utf-8") : QString::fromLatin1(windows1251);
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

DecodedDocument decode(QByteArrayView bytes)
{
    DecodedDocument document;
    const bool byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    if (std::optional<QString> utf8 = decodeUtf8(bytes, byteOrderMark)) {
        document.text = std::move(*utf8);
        document.format.encoding = TextEncoding::Utf8;
        document.format.byteOrderMark = byteOrderMark;
    } else {
        document.text = decodeWindows1251(bytes);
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
    if (!endsWithLineBreak(text))
        bytes += lineBreakText(format.lineBreak).toLatin1();
    return bytes;
}

} // namespace DocumentCodec
