#include "core/document/documentcodec.h"
#include "core/document/startupdocument.h"
#include "testmain.h"

#include <QStringEncoder>

namespace {

QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

const QString pangram = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                       "«ЁЛКА» № 5 — ПЁС");

} // namespace

Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineBreak)

class TestDocumentCodec : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void encode_data();
    void encode();
    void everyByteDecodesToItsOwnCharacter();
};

void TestDocumentCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<LineBreak>("lineBreak");
    const auto w1251 = TextEncoding::Windows1251;
    const auto utf8 = TextEncoding::Utf8;
    QTest::newRow("windows-1251 cyrillic")
        << windows1251(pangram + "\r\n") << pangram + "\r\n" << w1251 << false << LineBreak::CrLf;
    QTest::newRow("windows-1251 startup document")
        << windows1251(StartupDocument::text()) << StartupDocument::text() << w1251 << false
        << LineBreak::CrLf;
    QTest::newRow("windows-1251 upper case word with yo")
        << windows1251("ШЁЛ\n") << "ШЁЛ\n" << w1251 << false << LineBreak::Lf;
    QTest::newRow("utf-8 without mark")
        << pangram.toUtf8() + "\n" << pangram + "\n" << utf8 << false << LineBreak::Lf;
    QTest::newRow("utf-8 with mark")
        << "\xEF\xBB\xBF" + QByteArray("<p>\r\n") << "<p>\r\n" << utf8 << true << LineBreak::CrLf;
    QTest::newRow("utf-8 mark twice keeps the second")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << QString(QChar(0xFEFF)) + "a" << utf8
        << true << LineBreak::CrLf;
    QTest::newRow("ascii is windows-1251")
        << QByteArray("<html>\n") << "<html>\n" << w1251 << false << LineBreak::Lf;
    QTest::newRow("mark before invalid utf-8 stays windows-1251")
        << QByteArray("\xEF\xBB\xBF\xCF\xF0") << QString::fromUtf8("п»їПр") << w1251 << false
        << LineBreak::CrLf;
    QTest::newRow("overlong utf-8 is windows-1251")
        << QByteArray("\xC0\xAF") << QString::fromUtf8("АЇ") << w1251 << false << LineBreak::CrLf;
    QTest::newRow("no line break is crlf") << QByteArray("x") << "x" << w1251 << false
                                           << LineBreak::CrLf;
    QTest::newRow("first break decides") << QByteArray("a\nb\r\n") << "a\nb\r\n" << w1251 << false
                                         << LineBreak::Lf;
}

void TestDocumentCodec::decode()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    QTEST(document.text, "text");
    QTEST(document.format.encoding, "encoding");
    QTEST(document.format.byteOrderMark, "byteOrderMark");
    QTEST(document.format.lineBreak, "lineBreak");
}

void TestDocumentCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("crlf file ending with a break") << windows1251(pangram + "\r\n<p>\r\n");
    QTest::newRow("lf file ending with a break") << windows1251(pangram + "\n<p>\n");
    QTest::newRow("file ending with a lone cr") << QByteArray("a\rb\r");
    QTest::newRow("every byte value") << everyByteValue() + '\n';
    QTest::newRow("utf-8 with mark") << "\xEF\xBB\xBF" + pangram.toUtf8() + "\r\n";
    QTest::newRow("utf-8 with a character beyond the basic plane")
        << QString::fromUtf8("中文 \U0001F600\n").toUtf8();
    QTest::newRow("nul bytes") << QByteArray("GIF89a\0\0\x01\n", 10);
}

void TestDocumentCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    QCOMPARE(DocumentCodec::encode(document.text, document.format), bytes);
}

void TestDocumentCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineBreak>("lineBreak");
    QTest::addColumn<QByteArray>("bytes");
    const auto w1251 = TextEncoding::Windows1251;
    QTest::newRow("startup document, 173 bytes")
        << StartupDocument::text() << w1251 << LineBreak::CrLf
        << windows1251(StartupDocument::text()) + "\r\n";
    QTest::newRow("break added in an lf document") << "a\nb" << w1251 << LineBreak::Lf
                                                   << QByteArray("a\nb\n");
    QTest::newRow("no break added after one") << "a\r\n" << w1251 << LineBreak::CrLf
                                              << QByteArray("a\r\n");
    QTest::newRow("unencodable becomes a reference")
        << "a中b" << w1251 << LineBreak::CrLf << QByteArray("a&#20013;b\r\n");
    QTest::newRow("reference between cyrillic")
        << "Я中Я" << w1251 << LineBreak::CrLf << windows1251("Я") + "&#20013;" + windows1251("Я\r\n");
    QTest::newRow("character beyond the basic plane is one reference")
        << QString::fromUtf8("\U0001F600") << w1251 << LineBreak::CrLf
        << QByteArray("&#128512;\r\n");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << w1251 << LineBreak::CrLf
                                    << QByteArray("&#55296;\r\n");
    QTest::newRow("the substitute character is no reference")
        << QString(QChar(0x1A)) << w1251 << LineBreak::CrLf << QByteArray("\x1A\r\n");
    QTest::newRow("utf-8 holds everything")
        << QString::fromUtf8("中\U0001F600") << TextEncoding::Utf8 << LineBreak::Lf
        << QByteArray("\xE4\xB8\xAD\xF0\x9F\x98\x80\n");
}

void TestDocumentCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineBreak, lineBreak);
    QTEST(DocumentCodec::encode(text, {encoding, false, lineBreak}), "bytes");
}

void TestDocumentCodec::everyByteDecodesToItsOwnCharacter()
{
    // Byte 0x98, undefined in Windows-1251, included: no two bytes share a character.
    const QString text = DocumentCodec::decode(everyByteValue()).text;
    QCOMPARE(text.size(), 256);
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
}

TESSARIN_TEST_MAIN(TestDocumentCodec)
#include "tst_documentcodec.moc"
