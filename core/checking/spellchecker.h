#pragma once
// Spelling of Russian and English words: each word goes to the Hunspell
// dictionary of its alphabet, and the user's own words count as correct.

#include "core/checking/hunspelldictionary.h"
#include "core/checking/userdictionary.h"

#include <QHash>
#include <QObject>

class SpellChecker : public QObject
{
    Q_OBJECT
public:
    // Looks for ru_RU and en_US in the folders; the user's own words are
    // kept in the file at userDictionaryPath.
    SpellChecker(const QStringList &dictionaryFolders, const QString &userDictionaryPath,
                 QObject *parent = nullptr);
    ~SpellChecker() override;

    // Where Hunspell dictionaries are installed: "hunspell" in the user's
    // data folders and in the system's.
    static QStringList dictionaryFolders();

    // The names of the dictionaries that were not found.
    QStringList missingDictionaries() const;

    // A word in an alphabet without a dictionary counts as correct.
    bool isCorrect(const QString &word);
    QStringList suggestions(const QString &word, int most);
    // Adds the word to the user's dictionary; on failure the reason in Russian.
    bool addToDictionary(const QString &word, QString *failure);

signals:
    void dictionaryChanged();

private:
    HunspellDictionary *dictionaryFor(const QString &word);

    HunspellDictionary russian_;
    HunspellDictionary english_;
    UserDictionary user_;
    QHash<QString, bool> verdicts_;
};
