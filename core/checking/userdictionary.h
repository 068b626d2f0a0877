#pragma once
// The words the user added to the dictionary, kept in a text file, one word
// a line in UTF-8.

#include <QSet>
#include <QString>
#include <QStringList>

class UserDictionary
{
public:
    // Reads the file; a missing file is an empty dictionary.
    explicit UserDictionary(const QString &path);

    // The file under the user's data folder.
    static QString defaultPath();

    const QString &path() const { return path_; }
    const QStringList &words() const { return words_; }
    bool contains(const QString &word) const { return known_.contains(word); }
    // Adds the word and writes the file; on failure the word is not added
    // and the reason is given in Russian.
    bool add(const QString &word, QString *failure);

private:
    QString path_;
    QStringList words_;
    QSet<QString> known_;
};
