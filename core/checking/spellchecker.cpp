/*
 * Decides whether a word is spelled correctly by asking the user's words first, then the
 * remembered verdicts, and a Hunspell dictionary last. The alphabet of the word picks that
 * dictionary, for checks, suggestions and additions alike. Adding a word makes the remembered
 * verdicts stale, so they are dropped before the change is signalled.
 */
#include "core/checking/spellchecker.h"

#include <QStandardPaths>

SpellChecker::SpellChecker(const QStringList &dictionaryFolders, const QString &userDictionaryPath,
                           QObject *parent)
    : QObject(parent)
    , russian_(QStringLiteral("ru_RU"), dictionaryFolders)
    , english_(QStringLiteral("en_US"), dictionaryFolders)
    , user_(userDictionaryPath)
{
    // Hunspell keeps added words in memory alone, so they are handed over again in each run.
    for (const QString &word : user_.words()) {
        if (HunspellDictionary *dictionary = dictionaryFor(word))
            dictionary->add(word);
    }
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::dictionaryFolders()
{
    QStringList folders;
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The order is the priority, since a dictionary loads from the first folder that has it; a
    // root already listed by Qt is not repeated.
    roots << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString &root : std::as_const(roots)) {
        const QString folder = root + QStringLiteral("/hunspell");
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList SpellChecker::missingDictionaries() const
{
    QStringList missing;
    for (const HunspellDictionary *dictionary : {&russian_, &english_}) {
        if (!dictionary->isLoaded())
            missing << dictionary->name();
    }
    return missing;
}

HunspellDictionary *SpellChecker::dictionaryFor(const QString &word)
{
    bool latin = false;
    for (const QChar c : word) {
        // A single Cyrillic letter settles it: "USB-кабель" goes to the Russian dictionary. A word
        // with neither script, such as "2024", gets none.
        if (c.script() == QChar::Script_Cyrillic)
            return &russian_;
        latin = latin || c.script() == QChar::Script_Latin;
    }
    return latin ? &english_ : nullptr;
}

bool SpellChecker::isCorrect(const QString &word)
{
    if (user_.contains(word))
        return true;
    const auto known = verdicts_.constFind(word);
    if (known != verdicts_.cend())
        return *known;
    HunspellDictionary *dictionary = dictionaryFor(word);
    // knows() says false when nothing is loaded, so a missing dictionary is tested first;
    // otherwise each word of that alphabet would count as an error.
    const bool correct = !dictionary || !dictionary->isLoaded() || dictionary->knows(word);
    verdicts_.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString &word, int most)
{
    HunspellDictionary *dictionary = dictionaryFor(word);
    return dictionary ? dictionary->suggestions(word).mid(0, most) : QStringList();
}

bool SpellChecker::addToDictionary(const QString &word, QString *failure)
{
    // When the word cannot be added, the dictionaries and verdicts stay as they were.
    if (!user_.add(word, failure))
        return false;
    if (HunspellDictionary *dictionary = dictionaryFor(word))
        dictionary->add(word);
    // Dropped as a whole, because Hunspell may now accept other forms of the word too, such as a
    // capitalised one.
    verdicts_.clear();
    emit dictionaryChanged();
    return true;
}
