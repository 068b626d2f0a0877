/*
 * Checks the spelling side: which words are picked out of HTML source, which of them count as
 * misspelt, what is suggested for them and how the user's own dictionary is kept. The word and
 * suggestion tests share one checker made at the start, while tests that add words or lack
 * dictionaries make their own. The last test leaves dictionaries aside and compares words read
 * from a markup model that follows edits with words found by reading the whole text anew.
 */
#include "core/checking/documentwords.h"
#include "core/checking/spellchecker.h"
#include "core/checking/textwords.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "testmain.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestSpelling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void misspeltWords_data();
    void misspeltWords();
    void suggestions_data();
    void suggestions();
    void userDictionaryKeptBetweenRuns();
    void userDictionaryThatCannotBeWritten();
    void withoutDictionaries();
    void documentWordsFollowEdits();

private:
    // Belongs to the shared checker. Tests that add words use other files in the same folder, so a
    // word learnt there cannot change the results here.
    QString userDictionaryPath() const { return dir_.filePath("words.txt"); }
    // Declared before the checker, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir dir_;
    std::unique_ptr<SpellChecker> checker_;
};

void TestSpelling::initTestCase()
{
    checker_ = std::make_unique<SpellChecker>(SpellChecker::dictionaryFolders(), userDictionaryPath());
    // A checker without dictionaries accepts every word, so the tests below would fail in
    // confusing ways. A failure here stops the run before them.
    QCOMPARE(checker_->missingDictionaries(), QStringList());
}

void TestSpelling::misspeltWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("misspelt");
    QTest::newRow("misspelt russian") << "<p>Превет, мир!</p>" << QStringList{"Превет"};
    QTest::newRow("correct russian") << "<p>Привет, мир! Как дела?</p>" << QStringList{};
    QTest::newRow("misspelt english") << "<p>Helo world</p>" << QStringList{"Helo"};
    QTest::newRow("correct english, apostrophe") << "<p>Don't worry</p>" << QStringList{};
    QTest::newRow("inside a tag") << "<p title=\"превет\" class=превет data-helo>мир</p>" << QStringList{};
    QTest::newRow("quoted > keeps the tag open") << "<a title='a > превет'>превет</a>" << QStringList{"превет"};
    QTest::newRow("inside a script") << "<script>var превет = 'helo';</script><p>мир</p>" << QStringList{};
    QTest::newRow("script in capitals ends") << "<SCRIPT>if (a<b) превет();</Script>превет"
                                             << QStringList{"превет"};
    QTest::newRow("inside a style") << "<style>p { font-family: Превет; }</style>мир" << QStringList{};
    QTest::newRow("inside a comment") << "<!-- превет -- helo -->мир<!---->" << QStringList{};
    QTest::newRow("cyrillic with yo") << "Ещё ёлка, ёжик и её пёс" << QStringList{};
    QTest::newRow("misspelt with yo") << "ёжык" << QStringList{"ёжык"};
    QTest::newRow("hyphenated word") << "кто-нибудь, северо-запад, well-known" << QStringList{};
    // A hyphen between letters joins a word, which is then reported whole; one with spaces around
    // it does not.
    QTest::newRow("misspelt hyphenated word") << "кто-нибдуь - тире" << QStringList{"кто-нибдуь"};
    QTest::newRow("character references") << "&laquo;привет&raquo;&nbsp;превет&#160;" << QStringList{"превет"};
    QTest::newRow("a lone < is text") << "5 < превет" << QStringList{"превет"};
    // Words joined to digits, dots, @, slashes or underscores are not checked, though exampl, hots
    // and helo would be misspelt on their own.
    QTest::newRow("digits and addresses") << "mp3 5кг www.exampl.ru mail@hots.ru a/helo_ru" << QStringList{};
    // The second letter is a Latin p. The word looks right on the screen but must still be
    // reported.
    QTest::newRow("mixed alphabets") << "пpивет" << QStringList{"пpивет"};
    QTest::newRow("title and textarea are text") << "<title>Превет</title><textarea>хорошо &amp; превед</textarea>"
                                                 << QStringList{"Превет", "превед"};
    QTest::newRow("style in capitals") << "<STYLE>p { font: Превет }</STYLE>превет" << QStringList{"превет"};
    QTest::newRow("unclosed comment runs to the end") << "мир <!-- превет" << QStringList{};
    QTest::newRow("markup HTML skips") << "<!превет> <?превет?> </ превет>мир" << QStringList{};
    // A tag ends a word: two words are found here and only the first is wrong, not one long word.
    QTest::newRow("a word beside a tag") << "<b>превет</b>мир" << QStringList{"превет"};
}

void TestSpelling::misspeltWords()
{
    QFETCH(QString, text);
    QStringList misspelt;
    for (const TextWord &word : TextWords::find(text)) {
        // Positions refer to the source with its markup, so the word is cut from the same text
        // that was searched.
        const QString w = text.mid(word.start, word.length);
        if (!checker_->isCorrect(w))
            misspelt << w;
    }
    QTEST(misspelt, "misspelt");
}

void TestSpelling::suggestions_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("russian") << "превет" << "привет";
    QTest::newRow("english") << "helo" << "hello";
}

void TestSpelling::suggestions()
{
    QFETCH(QString, word);
    QFETCH(QString, suggestion);
    const QStringList suggestions = checker_->suggestions(word, 7);
    QVERIFY2(suggestions.contains(suggestion), qPrintable(suggestions.join(", ")));
    QVERIFY(suggestions.size() <= 7);
    QCOMPARE(checker_->suggestions(word, 2).size(), 2);
}

void TestSpelling::userDictionaryKeptBetweenRuns()
{
    // The folder "kept" does not exist yet; adding the first word has to create it.
    const QString path = dir_.filePath("kept/dictionary.txt");
    {
        SpellChecker checker(SpellChecker::dictionaryFolders(), path);
        QVERIFY(!checker.isCorrect("Тессарин"));
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        QString failure;
        QVERIFY(checker.addToDictionary("Тессарин", &failure));
        QCOMPARE(changed.count(), 1);
        QVERIFY(checker.isCorrect("Тессарин"));
        QVERIFY(checker.addToDictionary("Tessarin", &failure));
    }
    SpellChecker next(SpellChecker::dictionaryFolders(), path);
    QVERIFY(next.isCorrect("Тессарин"));
    // Only the form with one capital was added, yet the word in all capitals passes too. The form
    // with a letter missing does not.
    QVERIFY(next.isCorrect("ТЕССАРИН"));
    QVERIFY(next.isCorrect("Tessarin"));
    QVERIFY(!next.isCorrect("Тесарин"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One word to a line in the order added, in UTF-8, with a newline after the last.
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("Тессарин\nTessarin\n"));
}

void TestSpelling::userDictionaryThatCannotBeWritten()
{
    // A plain file stands where the dictionary's folder would have to be. That makes writing fail
    // even for a user whom file permissions do not hold back.
    QFile blocker(dir_.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SpellChecker checker(SpellChecker::dictionaryFolders(), dir_.filePath("blocker/dictionary.txt"));
    QString failure;
    QVERIFY(!checker.addToDictionary("Тессарин", &failure));
    QVERIFY2(failure.startsWith("Не удалось записать словарь"), qPrintable(failure));
    // A word that could not be stored is not accepted for the rest of the session either.
    QVERIFY(!checker.isCorrect("Тессарин"));
}

// Without dictionaries nothing counts as misspelt, and the checker says
// which ones it lacks.
void TestSpelling::withoutDictionaries()
{
    SpellChecker checker({dir_.path()}, userDictionaryPath());
    QCOMPARE(checker.missingDictionaries(), (QStringList{"ru_RU", "en_US"}));
    QVERIFY(checker.isCorrect("превет"));
    QVERIFY(checker.isCorrect("helo"));
    QCOMPARE(checker.suggestions("превет", 7), QStringList());
}

// The words of stretches of a large document, read from its markup model as
// it follows edits anywhere, are those of a fresh reading of the whole text.
void TestSpelling::documentWordsFollowEdits()
{
    // Many pieces open something that another piece closes, so one edit can turn all the text
    // after it into a comment or script, or back. The last piece is a single word of 1203 letters,
    // long enough to reach far beyond an edge of a stretch.
    const QStringList pieces{"слово ", "word ", "<b>", "</b>", "<p title=\"в кавычках\">", "<script>s = 'a<b';",
                             "</script>", "<style>p {}</style>", "<!-- комментарий -->", "&nbsp;", "\n",
                             "кто-нибудь ", "<a href='x'>", "<title>заголовок ", "</title>", "<!-- ", " -->",
                             "5 < 6 ", "<SCRIPT>x = 'слово'", "</SCRIPT>", "mail@host.ru ", "дли" + QString("нное").repeated(300)};
    // A fixed seed gives the same texts and edits in each run, so a failure can be repeated.
    QRandomGenerator random(18);
    const auto randomText = [&](int pieceCount) {
        QString text;
        for (int k = 0; k < pieceCount; ++k)
            text += pieces.at(random.bounded(int(pieces.size())));
        return text;
    };
    Document document;
    document.setText(randomText(4000));
    DocumentMarkup markup(document);
    DocumentWords words(&markup);
    // Each round compares first and edits afterwards, so the first round covers the text as it was
    // set. The 60 edits remove at most 19 characters each, 1140 in all, from a text of at least
    // 4000, so it never becomes empty and the random bounds stay above zero.
    for (int round = 0; round < 60; ++round) {
        const QString text = document.rawText();
        const int from = random.bounded(int(text.size()));
        const int to = std::min(int(text.size()), from + random.bounded(3000));
        QStringList expected;
        for (const TextWord &word : TextWords::find(text)) {
            // A word that only overlaps the stretch counts in full. With from at 10, a word at 5
            // of length 6 is expected, while one of length 5 ends just at the edge and is not.
            if (word.start < to && word.start + word.length > from)
                expected << QString::number(word.start) + ':' + text.mid(word.start, word.length);
        }
        QStringList found;
        for (const DocumentWords::Word &word : words.wordsIn(from, to))
            found << QString::number(word.position) + ':' + word.text;
        QCOMPARE(found, expected);

        const int at = random.bounded(int(text.size()));
        // Removes up to 19 characters and inserts up to three pieces. Either can be nothing, so
        // pure insertions and pure deletions come up as well.
        document.replaceText(at, std::min(int(text.size()), at + random.bounded(20)), randomText(random.bounded(4)));
    }
}

TESSARIN_TEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
