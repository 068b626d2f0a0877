/*
 * Checks that GarbledText::find() recognises Russian text read in the wrong code page and leaves
 * sound text alone. Garbled samples are either written out or made by misread(), which encodes a
 * text in one code page and decodes it in another. The repairs found are turned into replacements
 * and applied, and both the resulting text and the named cause are compared. The opposite set
 * holds texts in several languages for which no repair may be offered, and a last test pins down
 * the exact range of one repair.
 */
#include "core/document/garbledtext.h"
#include "testmain.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The text as it shows when its bytes in one code page are read in another.
QString misread(const QString &text, const char *writtenIn, const char *readAs)
{
    QStringEncoder encoder(writtenIn);
    QStringDecoder decoder(readAs);
    return decoder.decode(encoder.encode(text));
}

const QString sentence = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.");
// Capitals are a case of their own: KOI8-R keeps them where windows-1251 has small letters, so
// "ПРИВЕТ" misread becomes "ртйчеф", made up of ordinary Russian letters only.
const QString shout = QStringLiteral("ПРИВЕТ, МИР! ВСЕ НА ВЫБОРЫ");

} // namespace

class TestGarbledText : public QObject
{
    Q_OBJECT
private slots:
    void repaired_data();
    void repaired();
    void leftAlone_data();
    void leftAlone();
    void repairsStayInsideTheirPhrase();
};

void TestGarbledText::repaired_data()
{
    QTest::addColumn<QString>("garbled");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("how");

    const QString utf8As1251 = QStringLiteral("UTF-8, прочитанный как Windows-1251");
    // Every Cyrillic letter takes two bytes in UTF-8 and so shows as two characters: П is D0 9F,
    // read as "Рџ". The comma, space and exclamation mark stay single.
    QTest::newRow("utf-8 read as windows-1251")
        << QStringLiteral("РџСЂРёРІРµС‚, РјРёСЂ!") << QStringLiteral("Привет, мир!") << utf8As1251;
    // Here one letter stays one character: П is CF in windows-1251, which Latin-1 shows as Ï.
    QTest::newRow("windows-1251 read as latin-1")
        << QStringLiteral("Ïðèâåò") << QStringLiteral("Привет") << QStringLiteral("Windows-1251, прочитанный как Latin-1");
    QTest::newRow("a sentence of utf-8 read as windows-1251")
        << misread(sentence, "UTF-8", "windows-1251") << sentence << utf8As1251;
    // И is D0 98 in UTF-8, and 98 has no character in windows-1251, so the repair has to cope with
    // a byte that did not decode to a letter.
    QTest::newRow("capital И, whose second byte windows-1251 lacks")
        << misread(QStringLiteral("Иван и Ирина"), "UTF-8", "windows-1251") << QStringLiteral("Иван и Ирина")
        << utf8As1251;
    QTest::newRow("koi8-r read as windows-1251")
        << misread(sentence, "KOI8-R", "windows-1251") << sentence << QStringLiteral("KOI8-R, прочитанный как Windows-1251");
    QTest::newRow("capitals of koi8-r read as windows-1251")
        << misread(shout, "KOI8-R", "windows-1251") << shout << QStringLiteral("KOI8-R, прочитанный как Windows-1251");
    QTest::newRow("windows-1251 read as koi8-r")
        << misread(sentence, "windows-1251", "KOI8-R") << sentence << QStringLiteral("Windows-1251, прочитанный как KOI8-R");
    // The cause is named Latin-1 here too; the expected wording does not tell windows-1252 from
    // it.
    QTest::newRow("windows-1251 read as windows-1252")
        << misread(sentence, "windows-1251", "windows-1252") << sentence
        << QStringLiteral("Windows-1251, прочитанный как Latin-1");
    QTest::newRow("utf-8 read as latin-1")
        << misread(sentence, "UTF-8", "windows-1252") << sentence << QStringLiteral("UTF-8, прочитанный как Latin-1");
    QTest::newRow("cp866 read as windows-1251")
        << misread(sentence, "IBM866", "windows-1251") << sentence << QStringLiteral("CP866, прочитанный как Windows-1251");
    // П becomes two characters in the first round and four in the second. Both rounds have to be
    // undone in one repair, reported under a single cause.
    QTest::newRow("utf-8 read as windows-1251 twice")
        << misread(misread(sentence, "UTF-8", "windows-1251"), "UTF-8", "windows-1251") << sentence
        << QStringLiteral("UTF-8, дважды прочитанный как Windows-1251");
    // Only "СЂСѓР±" may change; the Russian words around it are already right and would be spoilt
    // by the same conversion.
    QTest::newRow("right words kept among garbled ones")
        << QStringLiteral("Цена: 100 СЂСѓР±. за штуку") << QStringLiteral("Цена: 100 руб. за штуку") << utf8As1251;
    QTest::newRow("quotes and dashes")
        << misread(QStringLiteral("«Ёлки» — №5"), "UTF-8", "windows-1251") << QStringLiteral("«Ёлки» — №5")
        << utf8As1251;
    // Two kinds of damage in one text, so the cause has to be found for each piece separately. The
    // tags and the line break between them must survive.
    QTest::newRow("in markup")
        << QStringLiteral("<p title=\"РџСЂРёРІРµС‚\">РњРѕСЃРєРІР°</p>\r\n<b>Ïðèâåò</b>")
        << QStringLiteral("<p title=\"Привет\">Москва</p>\r\n<b>Привет</b>")
        << utf8As1251 + QStringLiteral(" / ") + QStringLiteral("Windows-1251, прочитанный как Latin-1");
}

void TestGarbledText::repaired()
{
    QFETCH(QString, garbled);
    QFETCH(QString, expected);
    QFETCH(QString, how);
    const std::vector<GarbledText::Repair> repairs = GarbledText::find(garbled);
    QCOMPARE(replaced(garbled, GarbledText::replacementsOf(repairs)), expected);
    QStringList hows;
    for (const GarbledText::Repair &repair : repairs) {
        // Each cause is listed once, in order of first appearance, so two UTF-8 repairs followed
        // by a Latin-1 one give two names.
        if (!hows.contains(repair.how))
            hows << repair.how;
    }
    QCOMPARE(hows.join(QStringLiteral(" / ")), how);
}

void TestGarbledText::leftAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("russian") << sentence;
    QTest::newRow("russian capitals") << shout;
    QTest::newRow("short russian words") << QStringLiteral("я и ты, в doc и в pdf; Ёж, Я");
    QTest::newRow("a site's menu") << QStringLiteral("Главная | Новости | ФОТО | Гостевая книга | Вход | Карта сайта");
    // The signs ± and ° are also the second halves of a misread б and а, "Р±" and "Р°", so their
    // presence alone must not count as damage.
    QTest::newRow("yo and typography") << QStringLiteral("«Ёлки» — №5, ёж… ±5 °C");
    QTest::newRow("english") << QStringLiteral("The quick brown fox jumps over the lazy dog.");
    // Accented Latin letters are what windows-1251 read as Latin-1 consists of: the è of "Crème"
    // also stands for и in "Ïðèâåò".
    QTest::newRow("german and french") << QStringLiteral("Müller aß Crème brûlée à Paris, voilà l'été");
    QTest::newRow("czech") << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    QTest::newRow("ukrainian") << QStringLiteral("Київ — столиця України, її ґанок");
    // Ђ opens a Serbian name here, but is also the second half of a misread р, "СЂ".
    QTest::newRow("serbian") << QStringLiteral("Ђорђе и Љубица из Његоша");
    QTest::newRow("markup and references") << QStringLiteral("<a href=\"index.html\">&laquo;Home&raquo;</a>");
    QTest::newRow("mixed russian and english")
        << QStringLiteral("Скачать Firefox и Chrome для Windows, версия 2.0");
}

void TestGarbledText::leftAlone()
{
    QFETCH(QString, text);
    const std::vector<GarbledText::Repair> repairs = GarbledText::find(text);
    // On failure the message shows what the text would have been turned into.
    QVERIFY2(repairs.empty(), qPrintable(replaced(text, GarbledText::replacementsOf(repairs))));
}

void TestGarbledText::repairsStayInsideTheirPhrase()
{
    const QString text = QStringLiteral("<p>Текст</p>\n<p>Р’РѕС‚ С‚Р°Рє</p>");
    const std::vector<GarbledText::Repair> repairs = GarbledText::find(text);
    // The two garbled words and the space between them make one repair, not two.
    QCOMPARE(repairs.size(), std::size_t(1));
    const qsizetype start = text.indexOf(QStringLiteral("Р’"));
    QCOMPARE(repairs[0].start, start);
    // The length is that of the garbled text, 13 characters up to the closing tag, while the
    // repaired text has 7.
    QCOMPARE(repairs[0].length, text.indexOf(QStringLiteral("</p>"), start) - start);
    QCOMPARE(repairs[0].text, QStringLiteral("Вот так"));
}

TESSARIN_TEST_MAIN(TestGarbledText)
#include "tst_garbledtext.moc"
