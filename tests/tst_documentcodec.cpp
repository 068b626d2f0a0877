/*
 * Checks that a file's bytes become text plus a format, and that the format is enough to write the
 * same bytes back. Most tests are table driven: a data function lists bytes, text or format with
 * the expected outcome, and the test of the same name runs once per row. The early tests drive
 * DocumentCodec by itself; later ones go through Document, CharsetDeclaration and RecoveryRecord,
 * which must agree with it. The fixture texts and helpers at the top are shared, and whether a
 * fixture ends with a line break matters, because saving text adds a missing final one.
 */
#include "core/document/charsetdeclaration.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/document/recoveryrecord.h"
#include "core/document/startupdocument.h"
#include "testfiles.h"
#include "testmain.h"

#include <QStringDecoder>

namespace {

// The page ends with CRLF, so saving adds nothing and tests may compare the saved bytes directly
// with the input. The first break is CRLF too, which makes that the document's line break.
QString page(const QString &head, const QString &body = QString())
{
    return "<html>\r\n<head>\r\n" + head + "\r\n</head>\r\n<body>" + body + "</body>\r\n</html>\r\n";
}

// Each byte's index equals its value, so first(0x80) of the result is the ASCII half and
// sliced(0x80) the upper half.
QByteArray everyByteValue()
{
    QByteArray bytes;
    // The counter is an int because a char could not reach 256 and the loop would never end.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// Holds guillemets, the numero sign and a dash. Windows-1251 has them all, KOI8-R has none of
// them, so rows that expect exact bytes in the other code pages use cyrillicLetters instead.
const QString pangram = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                       "«ЁЛКА» № 5 — ПЁС");
// Letters every Cyrillic code page holds.
const QString cyrillicLetters = QStringLiteral("Съешь же ещё этих мягких французских булок, ЁЛКА ПЁС");

// Pages as old Russian sites have them, to tell their code page by.
const QString russianPage = QStringLiteral(
    "<html>\r\n<head>\r\n<title>Главная страница</title>\r\n</head>\r\n<body>\r\n"
    "<h1>Добро пожаловать</h1>\r\n<p>Это домашняя страница клуба любителей фантастики. "
    "Встречи проходят по пятницам в библиотеке.</p>\r\n"
    "<p><a href=\"news.html\">Новости</a> | <a href=\"books.html\">Книги</a></p>\r\n</body>\r\n</html>\r\n");
// Only 41 Cyrillic letters stand among the English text, script and style. Detection has to work
// from those few, while the nine letters of "Привет, мир!" further down are too few.
const QString mixedPage = QStringLiteral(
    "<html><head><title>Software downloads / Программы</title>\n"
    "<script type=\"text/javascript\">function showMenu(id) { var el = document.getElementById(id); "
    "el.style.display = el.style.display == 'none' ? 'block' : 'none'; }</script>\n"
    "<style>body { font-family: Verdana, Arial; } td { padding: 4px; }</style></head>\n<body>\n"
    "<table width=\"100%\"><tr><td><a href=\"index.html\">Home</a></td><td><a href=\"download.html\">"
    "Download</a></td></tr></table>\n<p>Version 2.1 released. Скачать программу.</p>\n"
    "<p>Copyright (c) 2003 Ivan Petrov. All rights reserved. Все права защищены.</p>\n</body></html>\n");
// Plain prose without markup, so detection cannot lean on tags. Like the two pages above it ends
// with a line break, which detectedCodePage() needs for its byte comparison.
const QString russianProse = QStringLiteral(
    "Наш сайт посвящён истории родного города. Здесь вы найдёте старые фотографии улиц, "
    "рассказы жителей и карты разных лет.\n");

// Serves UTF-32 as well, as the encoding is a parameter. QStringEncoder writes no byte order mark
// by default, so rows that need one put it in front themselves.
QByteArray utf16(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

// Makes the enums known to Qt's meta type system, through which QTest stores and fetches table
// columns of these types.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineBreak)
Q_DECLARE_METATYPE(CodePageBasis)

class TestDocumentCodec : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs each private slot as a test, except those ending in _data, which it calls first
    // to fill the table of the slot they are named after. A misspelt pair leaves the test without
    // its rows.
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void encode_data();
    void encode();
    void everyByteDecodesToItsOwnCharacter();
    void binaryBytes_data();
    void binaryBytes();
    void detectedCodePage_data();
    void detectedCodePage();
    void declaredCodePage_data();
    void declaredCodePage();
    void chosenCodePage_data();
    void chosenCodePage();
    void formatForSave_data();
    void formatForSave();
    void documentFollowsTheDeclaration();
    void declarationFarIntoTheHead_data();
    void declarationFarIntoTheHead();
    void declarationFound_data();
    void declarationFound();
    void fileBytesEqualTheText_data();
    void fileBytesEqualTheText();
    void recoveryRecordRoundTrip();
};

// Expected results of opening bytes when nobody names a code page: valid UTF-8 beyond ASCII is
// UTF-8, a byte order mark decides if the rest fits it, and these other rows end as Windows-1251.
// A text without any break counts as CRLF.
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
    // In Windows-1251 this is D8 A8 CB. D8 A8 happens to be a valid two-byte UTF-8 sequence, and
    // only CB followed by the line feed is not, so one good sequence must not settle the matter.
    QTest::newRow("windows-1251 upper case word with yo")
        << windows1251("ШЁЛ\n") << "ШЁЛ\n" << w1251 << false << LineBreak::Lf;
    QTest::newRow("utf-8 without mark")
        << pangram.toUtf8() + "\n" << pangram + "\n" << utf8 << false << LineBreak::Lf;
    QTest::newRow("utf-8 with mark")
        << "\xEF\xBB\xBF" + QByteArray("<p>\r\n") << "<p>\r\n" << utf8 << true << LineBreak::CrLf;
    // Only the first three bytes are the mark; the next three are an ordinary U+FEFF that must
    // survive in the text. The literal is split before "a" because a hex escape would otherwise
    // take the letter as another digit.
    QTest::newRow("utf-8 mark twice keeps the second")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << QString(QChar(0xFEFF)) + "a" << utf8
        << true << LineBreak::CrLf;
    // ASCII bytes read the same in UTF-8 and Windows-1251, so the bytes settle nothing and the
    // default applies.
    QTest::newRow("ascii is windows-1251")
        << QByteArray("<html>\n") << "<html>\n" << w1251 << false << LineBreak::Lf;
    // CF opens a two-byte sequence, but F0 cannot continue it. The whole file is then read as
    // Windows-1251, with the three bytes of the mark turned into letters instead of being dropped.
    QTest::newRow("mark before invalid utf-8 stays windows-1251")
        << QByteArray("\xEF\xBB\xBF\xCF\xF0") << QString::fromUtf8("п»їПр") << w1251 << false
        << LineBreak::CrLf;
    // D0 9F is a complete letter and D1 opens another that never comes. An unfinished sequence at
    // the end has to count as an error; a decoder that merely keeps it pending would lose the last
    // byte on saving.
    QTest::newRow("utf-8 cut short at the end is windows-1251")
        << QByteArray("\xD0\x9F\xD1") << QString::fromUtf8("РџС") << w1251 << false << LineBreak::CrLf;
    QTest::newRow("utf-8 ending two bytes into three is windows-1251")
        << QByteArray("a\xE4\xB8") << QString::fromUtf8("aдё") << w1251 << false << LineBreak::CrLf;
    // The two bytes of "Ж" have offsets 65535 and 65536, on both sides of a 64 KiB boundary. A
    // check that looks at each piece alone would call both halves invalid.
    QTest::newRow("utf-8 letter across the decoder's pieces")
        << QByteArray(65535, 'a') + QString::fromUtf8("Ж\n").toUtf8() << QString(65535, u'a') + QString::fromUtf8("Ж\n")
        << utf8 << false << LineBreak::Lf;
    // C0 AF spells "/" in two bytes where one is enough. UTF-8 forbids such forms, and accepting
    // it would write back the single byte 2F.
    QTest::newRow("overlong utf-8 is windows-1251")
        << QByteArray("\xC0\xAF") << QString::fromUtf8("АЇ") << w1251 << false << LineBreak::CrLf;
    QTest::newRow("no line break is crlf") << QByteArray("x") << "x" << w1251 << false
                                           << LineBreak::CrLf;
    QTest::newRow("first break decides") << QByteArray("a\nb\r\n") << "a\nb\r\n" << w1251 << false
                                         << LineBreak::Lf;
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // be recognised first. The UTF-32 marks are given with their length because they contain NUL
    // bytes, at which a plain literal would end.
    const struct {
        const char *name;
        QStringConverter::Encoding converter;
        TextEncoding encoding;
        QByteArray mark;
    } wide[] = {
        {"utf-16le", QStringConverter::Utf16LE, TextEncoding::Utf16Le, QByteArray("\xFF\xFE")},
        {"utf-16be", QStringConverter::Utf16BE, TextEncoding::Utf16Be, QByteArray("\xFE\xFF")},
        {"utf-32le", QStringConverter::Utf32LE, TextEncoding::Utf32Le, QByteArray("\xFF\xFE\0\0", 4)},
        {"utf-32be", QStringConverter::Utf32BE, TextEncoding::Utf32Be, QByteArray("\0\0\xFE\xFF", 4)},
    };
    // Adds a character of the basic plane and one beyond it, which takes a surrogate pair in
    // UTF-16 but a single unit in UTF-32.
    const QString wideText = pangram + QString::fromUtf8(" 中\U0001F600\r\n");
    for (const auto &[name, converter, encoding, mark] : wide) {
        QTest::addRow("%s with mark", name) << mark + utf16(converter, wideText) << wideText << encoding << true
                                            << LineBreak::CrLf;
    }
    // A NUL makes the file look like no text, yet the bytes are valid UTF-8, and the code page is
    // chosen by that alone.
    QTest::newRow("utf-8 that is no text stays utf-8")
        << QByteArray("\xD0\x96\0", 3) << QString::fromUtf8("Ж") + QChar(0) << utf8 << false << LineBreak::CrLf;
    // Three bytes follow the mark, which cannot be split into two-byte units. Read as UTF-16 the
    // last byte would have no character to stand for it; as Windows-1251 each of the five bytes
    // has one.
    QTest::newRow("utf-16 mark with a byte left over is no utf-16")
        << QByteArray("\xFF\xFE" "a\0b", 5) << QString::fromUtf8("яюa") + QChar(0) + "b" << w1251 << false
        << LineBreak::CrLf;
}

void TestDocumentCodec::decode()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    // QTEST compares the value with the current row's column of that name, so these strings must
    // match those in decode_data().
    QTEST(document.text, "text");
    QTEST(document.format.encoding, "encoding");
    QTEST(document.format.byteOrderMark, "byteOrderMark");
    QTEST(document.format.lineBreak, "lineBreak");
}

// A row here must be a file that saving leaves alone: it ends with a line break, holds no text, or
// is empty. Text without a final break would come back longer and belongs in encode_data().
void TestDocumentCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("crlf file ending with a break") << windows1251(pangram + "\r\n<p>\r\n");
    QTest::newRow("lf file ending with a break") << windows1251(pangram + "\n<p>\n");
    // A carriage return alone also counts as a final break, so nothing is added after it.
    QTest::newRow("file ending with a lone cr") << QByteArray("a\rb\r");
    QTest::newRow("every byte value") << everyByteValue() + '\n';
    QTest::newRow("utf-8 with mark") << "\xEF\xBB\xBF" + pangram.toUtf8() + "\r\n";
    QTest::newRow("utf-8 with a character beyond the basic plane")
        << QString::fromUtf8("中文 \U0001F600\n").toUtf8();
    // The length is passed because the literal contains NUL bytes and would otherwise stop at the
    // first, after six of its ten bytes.
    QTest::newRow("nul bytes") << QByteArray("GIF89a\0\0\x01\n", 10);
    // Does not end with a break and still must not get one: two bytes more would change the
    // picture. The format's binary flag prevents it.
    QTest::newRow("picture without a final break") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01", 19);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("utf-16le with mark") << "\xFF\xFE" + utf16(QStringConverter::Utf16LE, pangram + "\r\n");
    QTest::newRow("utf-32be with mark")
        << QByteArray("\0\0\xFE\xFF", 4) + utf16(QStringConverter::Utf32BE, pangram + "\n");
    // A wrong guess could pass here, since any code page that gives each byte its own character
    // returns the same bytes. Whether this page is recognised is checked in detectedCodePage().
    QTest::newRow("koi8-r page") << encoded("KOI8-R", russianPage);
    QTest::newRow("iso-8859-5 page") << encoded("ISO-8859-5", russianPage);
}

void TestDocumentCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    // The format from decode() carries all that the text itself does not show: code page, mark,
    // line break and whether the bytes are text at all.
    QCOMPARE(DocumentCodec::encode(document.text, document.format), bytes);
}

// The expected bytes include the final break that saving adds, in the document's own style.
// Characters the code page lacks are expected as decimal HTML references.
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
    // "中" is U+4E2D, which is 20013 in decimal.
    QTest::newRow("unencodable becomes a reference")
        << "a中b" << w1251 << LineBreak::CrLf << QByteArray("a&#20013;b\r\n");
    // The letters around the reference must keep their code page bytes; falling back to references
    // or to UTF-8 for the whole text would fail here.
    QTest::newRow("reference between cyrillic")
        << "Я中Я" << w1251 << LineBreak::CrLf << windows1251("Я") + "&#20013;" + windows1251("Я\r\n");
    // In a QString this is two units, D83D and DE00. The reference has to name the code point
    // 1F600, 128512 in decimal, and not the two halves separately.
    QTest::newRow("character beyond the basic plane is one reference")
        << QString::fromUtf8("\U0001F600") << w1251 << LineBreak::CrLf
        << QByteArray("&#128512;\r\n");
    // Half a pair has no code point of its own to combine into, so its unit value D800, 55296, is
    // written and nothing is silently lost.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << w1251 << LineBreak::CrLf
                                    << QByteArray("&#55296;\r\n");
    // Converters may write U+001A in place of a character they cannot hold. One that really stands
    // in the text must not be mistaken for such a failure and turned into a reference.
    QTest::newRow("the substitute character is no reference")
        << QString(QChar(0x1A)) << w1251 << LineBreak::CrLf << QByteArray("\x1A\r\n");
    QTest::newRow("koi8-r cyrillic") << cyrillicLetters << TextEncoding::Koi8R << LineBreak::Lf
                                     << encoded("KOI8-R", cyrillicLetters + "\n");
    QTest::newRow("cp866 cyrillic") << cyrillicLetters << TextEncoding::Cp866 << LineBreak::CrLf
                                    << encoded("IBM866", cyrillicLetters + "\r\n");
    // The euro sign is in Windows-1251 but not in KOI8-R, so the choice between byte and reference
    // depends on the target code page. U+20AC is 8364.
    QTest::newRow("koi8-r cannot hold the euro sign")
        << QString::fromUtf8("Ж€") << TextEncoding::Koi8R << LineBreak::CrLf
        << encoded("KOI8-R", "Ж") + "&#8364;\r\n";
    QTest::newRow("utf-8 holds everything")
        << QString::fromUtf8("中\U0001F600") << TextEncoding::Utf8 << LineBreak::Lf
        << QByteArray("\xE4\xB8\xAD\xF0\x9F\x98\x80\n");
    // The one text without a final break that gets none: an empty document must stay an empty
    // file.
    QTest::newRow("empty text, empty file") << QString() << w1251 << LineBreak::CrLf << QByteArray();
    // The added break is encoded like the text, as 00 0D 00 0A; appending the plain bytes 0D 0A
    // would spoil the file. No mark appears because the format does not ask for one.
    QTest::newRow("utf-16be break in its own bytes")
        << QString::fromUtf8("Ж") << TextEncoding::Utf16Be << LineBreak::CrLf << QByteArray("\x04\x16\0\r\0\n", 6);
    QTest::newRow("iso-8859-5 cyrillic") << cyrillicLetters << TextEncoding::Iso88595 << LineBreak::Lf
                                         << encoded("ISO-8859-5", cyrillicLetters + "\n");
}

void TestDocumentCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineBreak, lineBreak);
    // The false is the byte order mark. Members not listed keep their defaults, so these formats
    // count as text and get a final break.
    QTEST(DocumentCodec::encode(text, {encoding, false, lineBreak}), "bytes");
}

void TestDocumentCodec::everyByteDecodesToItsOwnCharacter()
{
    // Byte 0x98, undefined in Windows-1251, included: no two bytes share a character.
    const QString text = DocumentCodec::decode(everyByteValue()).text;
    // 256 characters from 256 bytes means none was dropped or merged, and 256 different ones means
    // each can be turned back into its byte. A replacement character would stand for a byte whose
    // value is forgotten.
    QCOMPARE(text.size(), 256);
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
}

void TestDocumentCodec::binaryBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    // Repeated to make the text long, so that one stray control character is a tiny share of it.
    // In the row of control characters they are four bytes of six.
    const QByteArray text = windows1251(pangram + "\r\n").repeated(3);
    QTest::newRow("a nul") << QByteArray("<p>\0</p>", 8) << true;
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << true;
    QTest::newRow("control characters of a file that is no text") << QByteArray("\x01\x02\x03\x04\xE0\xF0") << true;
    QTest::newRow("text with one stray control character") << text + '\x01' << false;
    // These control characters do occur in real text files, the last being 0x1A, with which DOS
    // programs marked the end of a text.
    QTest::newRow("tabs, form feeds, escapes and the dos end mark") << "\ta\fb\x1B[0m\r\n" + text + '\x1A' << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TestDocumentCodec::binaryBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    QCOMPARE(document.format.binary, binary);
    // Written back as they are, a line break added only to text.
    const QByteArray saved = DocumentCodec::encode(document.text, document.format);
    // The condition covers all three tests before the question mark. For the row with a stray
    // character the text ends with 0x01 and is not binary, so CRLF is expected after it; the
    // pictures are expected unchanged.
    QCOMPARE(saved, binary || bytes.isEmpty() || bytes.endsWith('\n') ? bytes : bytes + "\r\n");
}

// Bytes beyond ASCII that are no UTF-8: the page's declaration, else the
// letters tell the code page, else it is Windows-1251.
void TestDocumentCodec::detectedCodePage_data()
{
    // The basis column tells how the code page was found, which the encoding alone cannot show:
    // Windows-1251 may be declared, detected or merely assumed.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<CodePageBasis>("basis");
    const struct {
        const char *name;
        TextEncoding encoding;
    } codePages[] = {
        {"windows-1251", TextEncoding::Windows1251},
        {"KOI8-R", TextEncoding::Koi8R},
        {"IBM866", TextEncoding::Cp866},
        {"ISO-8859-5", TextEncoding::Iso88595},
    };
    const struct {
        const char *name;
        QString text;
    } fixtures[] = {{"russian page", russianPage}, {"page mostly in english", mixedPage}, {"prose", russianProse}};
    // Each code page is crossed with the three fixtures, giving twelve rows that detection must
    // get right, plus one row per code page that it must decline.
    for (const auto &[codePage, encoding] : codePages) {
        for (const auto &[fixture, text] : fixtures)
            QTest::addRow("%s, %s", codePage, fixture) << encoded(codePage, text) << encoding << CodePageBasis::Detection;
        // With nine letters even true Windows-1251 bytes are reported as Assumed, not Detection.
        // For the other three the text is misread, but the bytes still come back unchanged.
        QTest::addRow("%s, too few letters to tell", codePage)
            << encoded(codePage, QStringLiteral("<p>Привет, мир!</p>\n")) << TextEncoding::Windows1251
            << CodePageBasis::Assumed;
    }
    // Six letters are too few for detection, so only the declaration can give KOI8-R here.
    QTest::newRow("koi8-r declared")
        << encoded("KOI8-R", page("<meta charset=\"koi8-r\">", "<p>Привет</p>")) << TextEncoding::Koi8R
        << CodePageBasis::Declaration;
    // The prose is long enough to be detected as CP866, as the rows above show, yet the declared
    // name wins.
    QTest::newRow("the declaration counts before the letters")
        << encoded("IBM866", page("<meta charset=\"windows-1251\">", russianProse)) << TextEncoding::Windows1251
        << CodePageBasis::Declaration;
    // The declaration is ruled out because the bytes are not valid UTF-8, and the choice passes on
    // to the letters.
    QTest::newRow("a declaration of utf-8 the bytes are not")
        << encoded("KOI8-R", page("<meta charset=\"utf-8\">", russianProse)) << TextEncoding::Koi8R
        << CodePageBasis::Detection;
    // Five bytes beyond ASCII, scattered among Latin letters, must not be taken for Cyrillic in
    // any of the code pages.
    QTest::newRow("latin letters of another language")
        << encoded("ISO-8859-1", QStringLiteral("<p>Größe, Übung, Straße und Käse.</p>\n"))
        << TextEncoding::Windows1251 << CodePageBasis::Assumed;
}

void TestDocumentCodec::detectedCodePage()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    QTEST(document.format.encoding, "encoding");
    QTEST(document.basis, "basis");
    // False even where the declaration was used: bytes beyond ASCII were read in this code page,
    // so a later edit of the head must not change how they are written.
    QVERIFY(!document.format.declarationDecides);
    // Holds for wrong guesses as well, so opening and saving a misread file does not damage it.
    QCOMPARE(DocumentCodec::encode(document.text, document.format), bytes);
}

void TestDocumentCodec::declaredCodePage_data()
{
    // Bytes that decide keep their code page; only ASCII follows the head.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("declarationDecides");
    const auto utf8 = TextEncoding::Utf8;
    const auto w1251 = TextEncoding::Windows1251;
    QTest::newRow("ascii declaring meta charset utf-8")
        << page("<meta charset=\"utf-8\">").toLatin1() << utf8 << true;
    QTest::newRow("ascii declaring utf-8 in content")
        << page("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">").toLatin1() << utf8
        << true;
    QTest::newRow("ascii declaring koi8-r without quotes")
        << page("<meta charset=koi8-r>").toLatin1() << TextEncoding::Koi8R << true;
    // The flag stays true although nothing is declared, so a declaration typed later can still
    // take effect.
    QTest::newRow("ascii declaring nothing") << page("<title>x</title>").toLatin1() << w1251 << true;
    QTest::newRow("ascii declaring a code page not written")
        << page("<meta charset=\"x-mac-cyrillic\">").toLatin1() << w1251 << true;
    QTest::newRow("ascii declaring iso-8859-5")
        << page("<meta charset=\"iso-8859-5\">").toLatin1() << TextEncoding::Iso88595 << true;
    QTest::newRow("ascii declaring utf-16, read by browsers as utf-8, is not written in it")
        << page("<meta charset=\"utf-16\">").toLatin1() << w1251 << true;
    QTest::newRow("a commented-out declaration does not count")
        << page("<!-- <meta charset=\"utf-8\"> -->").toLatin1() << w1251 << true;
    QTest::newRow("a declaration in the body does not count")
        << page("", "<meta charset=\"utf-8\">").toLatin1() << w1251 << true;
    // The Cyrillic bytes are not valid UTF-8, so the declaration cannot be right and is not
    // followed.
    QTest::newRow("windows-1251 bytes declaring utf-8 stay windows-1251")
        << windows1251(page("<meta charset=\"utf-8\">", pangram)) << w1251 << false;
    // Valid multi-byte sequences outweigh the declared name, the reverse of the row before.
    QTest::newRow("utf-8 bytes declaring windows-1251 stay utf-8")
        << page("<meta charset=\"windows-1251\">", pangram).toUtf8() << utf8 << false;
    // The declared and the real code page agree, but the flag is still false because the bytes are
    // not plain ASCII.
    QTest::newRow("koi8-r bytes declaring koi8-r are koi8-r")
        << encoded("KOI8-R", page("<meta charset=\"koi8-r\">", cyrillicLetters)) << TextEncoding::Koi8R << false;
}

void TestDocumentCodec::declaredCodePage()
{
    QFETCH(QByteArray, bytes);
    const DecodedDocument document = DocumentCodec::decode(bytes);
    QTEST(document.format.encoding, "encoding");
    QTEST(document.format.declarationDecides, "declarationDecides");
    // Whatever it was read as, it is written back as it was.
    QCOMPARE(DocumentCodec::encode(document.text, document.format), bytes);
}

// Opening with a code page the user names, which can fail. Since an empty text column means
// refusal, an empty file cannot be a row here, and the accepted rows have no final break because
// the test adds one to the expected bytes.
void TestDocumentCodec::chosenCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text"); // empty: refused
    QTest::newRow("koi8-r") << encoded("KOI8-R", cyrillicLetters) << TextEncoding::Koi8R << cyrillicLetters;
    QTest::newRow("cp866") << encoded("IBM866", cyrillicLetters) << TextEncoding::Cp866 << cyrillicLetters;
    // ASCII is read as ASCII in each of them, control characters too.
    for (const auto &[name, encoding] : {std::pair{"KOI8-R", TextEncoding::Koi8R}, {"IBM866", TextEncoding::Cp866}}) {
        QStringDecoder decoder(name);
        const QByteArray bytes = everyByteValue();
        // The lower half is taken from Latin-1 and not from QStringDecoder, so the expectation
        // does not depend on how a platform's converter treats control characters. Only the upper
        // half comes from the converter.
        QTest::addRow("every byte value in %s", name)
            << bytes << encoding << QString::fromLatin1(bytes.first(0x80)) + decoder.decode(bytes.sliced(0x80));
    }
    // The same bytes opened without a choice are Windows-1251; a named code page is kept even when
    // the bytes do not prove it.
    QTest::newRow("utf-8 without multi-byte sequences") << QByteArray("<p>") << TextEncoding::Utf8
                                                        << "<p>";
    // The byte DF is "Я" in one code page and "ъ" in the other. A wrong choice gives wrong letters
    // but is not refused, as each byte has a character.
    QTest::newRow("windows-1251 read as koi8-r")
        << windows1251("Я") << TextEncoding::Koi8R << QString::fromUtf8("ъ");
    QTest::newRow("bytes that are not utf-8 are refused as utf-8")
        << windows1251(pangram) << TextEncoding::Utf8 << QString();
    QTest::newRow("iso-8859-5") << encoded("ISO-8859-5", cyrillicLetters) << TextEncoding::Iso88595
                                << cyrillicLetters;
    // The bytes are proper UTF-16LE but lack the mark, and even an explicit choice does not
    // replace it.
    QTest::newRow("utf-16 needs its mark") << utf16(QStringConverter::Utf16LE, cyrillicLetters)
                                           << TextEncoding::Utf16Le << QString();
}

void TestDocumentCodec::chosenCodePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    const std::optional<DecodedDocument> document = DocumentCodec::decode(bytes, encoding);
    QCOMPARE(document.has_value(), !text.isEmpty());
    if (!document)
        return;
    QCOMPARE(document->text, text);
    QCOMPARE(document->format.encoding, encoding);
    // A code page chosen by hand is as final as one settled by the bytes: the head no longer
    // changes it.
    QVERIFY(!document->format.declarationDecides);
    // Bytes that are no text (here the control characters) get no line break.
    const QByteArray lineBreak = document->format.binary ? ""
                                 : document->format.lineBreak == LineBreak::CrLf ? "\r\n"
                                                                                 : "\n";
    QCOMPARE(DocumentCodec::encode(document->text, document->format), bytes + lineBreak);
}

void TestDocumentCodec::formatForSave_data()
{
    QTest::addColumn<bool>("declarationDecides");
    QTest::addColumn<QString>("head");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("new document follows its declaration")
        << true << page("<meta charset=\"utf-8\">") << TextEncoding::Utf8;
    QTest::newRow("startup document is windows-1251")
        << true << StartupDocument::text() << TextEncoding::Windows1251;
    QTest::newRow("an unknown name changes nothing")
        << true << page("<meta charset=\"x-unknown\">") << TextEncoding::Windows1251;
    QTest::newRow("bytes that decided keep their code page")
        << false << page("<meta charset=\"utf-8\">") << TextEncoding::Windows1251;
}

void TestDocumentCodec::formatForSave()
{
    QFETCH(bool, declarationDecides);
    QFETCH(QString, head);
    // Relies on the defaults of DocumentFormat, whose encoding is Windows-1251; the rows that
    // expect no change expect that value.
    DocumentFormat format;
    format.declarationDecides = declarationDecides;
    const DocumentFormat saved = DocumentCodec::formatForSave(format, head);
    QTEST(saved.encoding, "encoding");
    // The flag must pass through unchanged, or the document would stop following its declaration
    // after the first save.
    QCOMPARE(saved.declarationDecides, declarationDecides);
}

// A document whose bytes did not decide its code page is written in the
// one its head declares, whoever edits the head, undo included.
void TestDocumentCodec::documentFollowsTheDeclaration()
{
    Document document;
    QList<TextEncoding> announced;
    // Collects the encodings in the order they are announced, so the test can check the number of
    // signals as well as the final state.
    connect(&document, &Document::formatChanged, this,
            [&](const DocumentFormat &format) { announced << format.encoding; });
    document.setText(page("<meta charset=\"utf-8\">"));
    QCOMPARE(document.format().encoding, TextEncoding::Utf8);

    const QString text = document.text();
    // An index into text(), while replaceText() takes document positions, so both ends of the
    // five-character name are converted first.
    const qsizetype name = text.indexOf("utf-8");
    // Told at a pause in typing, and known at once when asked for.
    document.replaceText(document.toDocumentPosition(qint32(name)), document.toDocumentPosition(qint32(name + 5)),
                         "koi8-r");
    // The signal comes only after a pause in typing, so the event loop has to run. Two entries are
    // expected: UTF-8 from setText() and now KOI8-R.
    QTRY_COMPARE(announced.size(), 2);
    QCOMPARE(announced.last(), TextEncoding::Koi8R);
    document.undo();
    QCOMPARE(document.format().encoding, TextEncoding::Utf8);
    // No waiting here: by the time format() has returned its answer after the undo, the third
    // announcement must have been made. Announcing later would leave listeners showing an outdated
    // code page.
    QCOMPARE(announced, (QList<TextEncoding>{TextEncoding::Utf8, TextEncoding::Koi8R, TextEncoding::Utf8}));

    // The next text, opened with a code page its bytes left open, has none
    // of the last one's declaration; nor has the text once its own is gone.
    DocumentFormat open;
    // A default format leaves the code page open, as for a file of plain ASCII, and must clear
    // what was learned from the previous text.
    document.setFormat(open);
    document.setText(page("<title>x</title>"));
    QCOMPARE(document.format().encoding, TextEncoding::Windows1251);
    document.setText(page("<meta charset=\"utf-8\">"));
    QCOMPARE(document.format().encoding, TextEncoding::Utf8);
    const int meta = document.toDocumentPosition(qint32(document.text().indexOf("<meta")));
    const int line = document.lineAt(meta);
    // Removes the declaration up to the end of its line but keeps the line's break. The tag stands
    // at the line's start, so meta remains a valid position for the insertion below.
    document.replaceText(meta, document.lineStart(line) + document.lineLength(line), QString());
    QCOMPARE(document.format().encoding, TextEncoding::Windows1251);

    // Bytes that decided keep their code page.
    DocumentFormat decided = document.format();
    decided.encoding = TextEncoding::Windows1251;
    decided.declarationDecides = false;
    document.setFormat(decided);
    // Equal start and end make this an insertion. It edits the head, the kind of change after
    // which an undecided document looks for its declaration again.
    document.replaceText(meta, meta, "<!-- -->");
    QCOMPARE(document.format().encoding, TextEncoding::Windows1251);
}

// Wherever the first declaration stands within the searched start, and
// however a short start of the page cuts the tags and comments before it.
void TestDocumentCodec::declarationFarIntoTheHead_data()
{
    // Each row puts something long before the declaration, from about 6,000 to 30,000 characters,
    // so that a search that first looks at a short start of the page stops inside it and has to go
    // on correctly.
    QTest::addColumn<QString>("before");
    const QString meta = QStringLiteral("<meta name=\"keywords\" content=\"a, b, c\">\r\n");
    QTest::newRow("a long comment") << "<!-- " + QString(6000, u'-') + " -->";
    // 400 tags of 42 characters, 16,800 in all. Each is a meta tag without a charset, so the
    // search must pass over every one and still reach the last.
    QTest::newRow("many tags") << meta.repeated(400);
    QTest::newRow("one long tag") << "<link title=\"" + QString(20000, u'x') + "\">";
    QTest::newRow("a long title") << "<title>" + QString(30000, u'Ж') + "</title>";
}

void TestDocumentCodec::declarationFarIntoTheHead()
{
    QFETCH(QString, before);
    Document document;
    document.setText(page(before + "<meta charset=\"utf-8\">", "<p>"));
    QCOMPARE(document.format().encoding, TextEncoding::Utf8);
    // A declaration typed in the body counts for nothing.
    const int end = document.rawLength();
    document.replaceText(end, end, "<meta charset=\"koi8-r\">");
    QCOMPARE(document.format().encoding, TextEncoding::Utf8);
}

void TestDocumentCodec::declarationFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name"); // empty: none found
    QTest::newRow("startup document") << StartupDocument::text() << "windows-1251";
    // The name is returned as written, upper case included; matching it to an encoding is a
    // separate step.
    QTest::newRow("single quotes") << page("<meta charset='KOI8-R' />") << "KOI8-R";
    QTest::newRow("the first of two counts")
        << page("<meta charset=\"utf-8\">\r\n<meta charset=\"koi8-r\">") << "utf-8";
    QTest::newRow("a meta without charset is passed over")
        << page("<meta name=\"author\" content=\"x\"><meta charset=utf8>") << "utf8";
    // The tag name has to end after "meta", so comparing only the first letters would find a
    // declaration here.
    QTest::newRow("a tag only starting like meta") << page("<metadata charset=\"utf-8\">") << "";
    // Without its end the comment reaches to the end of the text and hides the tag inside it.
    QTest::newRow("a comment that never ends") << "<head><!-- <meta charset=\"utf-8\">" << "";
    QTest::newRow("no head at all") << "plain text" << "";
}

void TestDocumentCodec::declarationFound()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const std::optional<CharsetDeclaration> declaration = CharsetDeclaration::find(text);
    QCOMPARE(declaration.has_value(), !name.isEmpty());
    if (!declaration)
        return;
    QCOMPARE(declaration->name, name);
    // Position and length cover the bare name without quotes, so a caller can replace exactly that
    // stretch of the text.
    QCOMPARE(text.mid(declaration->position, declaration->length), name);
    // Names are resolved by the codec's own table, so the search and the codec cannot disagree
    // about what "utf8" or "KOI8-R" means.
    QCOMPARE(declaration->encoding, DocumentCodec::encodingOfCharset(name));
}

void TestDocumentCodec::fileBytesEqualTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("crlf") << pangram + "\r\n<p>\r\n";
    QTest::newRow("lf without final break") << pangram + "\n<p>";
    QTest::newRow("lone carriage returns") << "a\rb\r\nc\r";
    QTest::newRow("empty") << "";
    QTest::newRow("only a break") << "\r\n";
    QTest::newRow("unencodable and beyond the basic plane") << QString::fromUtf8("中\U0001F600\r\nЖ");
}

// Compares two ways of saving the same document, not a fixed result, so a rule changed in
// encode(), such as the references or the final break, has to be changed in fileBytes() too.
void TestDocumentCodec::fileBytesEqualTheText()
{
    // The save encodes the text document straight; it must give the bytes of text().
    QFETCH(QString, text);
    Document document;
    document.setText(text);
    using enum TextEncoding;
    for (const TextEncoding encoding : {Windows1251, Utf8, Koi8R, Cp866, Iso88595, Utf16Le, Utf16Be, Utf32Le, Utf32Be}) {
        for (const bool mark : {false, true}) {
            DocumentFormat format = document.format();
            format.encoding = encoding;
            // Encodings that need a mark get it in both passes, and the single-byte code pages in
            // neither. Only UTF-8 is tried both with and without.
            format.byteOrderMark = DocumentCodec::needsByteOrderMark(encoding) || (mark && encoding == Utf8);
            QCOMPARE(document.fileBytes(format), DocumentCodec::encode(document.text(), format));
        }
    }
}

void TestDocumentCodec::recoveryRecordRoundTrip()
{
    Document document;
    // The text mixes CRLF with a lone carriage return and has two characters KOI8-R lacks. The
    // record must return them as they are, not as references, although the format names KOI8-R.
    document.setText(QString::fromUtf8("Съешь\r\nа\rб 中\U0001F600\r\n"));
    // Filled by position, ending in two flags of the same type. Reordering the members of
    // DocumentFormat would change the meaning here without a compile error.
    const DocumentFormat format{TextEncoding::Koi8R, false, LineBreak::CrLf, false, true};
    // Both times have odd milliseconds, .123 and .456, so a record that kept whole seconds would
    // fail the comparison.
    const FileIdentity identity{1234, QDateTime::fromMSecsSinceEpoch(1700000000123)};
    const QDateTime taken = QDateTime::fromMSecsSinceEpoch(1700000001456);
    // A line break is legal in a Unix file name. Written raw into a record made of lines, it would
    // cut the path in two.
    const QString path = QString::fromUtf8("/tmp/папка с пробелом/стр\nаница.html");
    const QByteArray bytes = RecoveryRecord::bytesOf(document.text(), path, format, identity, taken);
    const std::optional<RecoveryRecord> record = RecoveryRecord::parse(bytes);
    QVERIFY(record);
    QCOMPARE(record->text, document.text());
    QCOMPARE(record->path, path);
    QCOMPARE(record->format, format);
    QCOMPARE(record->diskIdentity, identity);
    QCOMPARE(record->taken, taken);
    // A copy cut short is no copy.
    QVERIFY(!RecoveryRecord::parse(bytes.first(20)));
}

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included after it;
// without that the program does not link.
TESSARIN_TEST_MAIN(TestDocumentCodec)
#include "tst_documentcodec.moc"
