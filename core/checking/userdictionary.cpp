/*
 * Keeps the user's words in a list, which holds the file's order, and in a set for quick lookup.
 * Both are filled from the file at construction and grow together, only after the longer list has
 * been written out.
 */
#include "core/checking/userdictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

UserDictionary::UserDictionary(const QString &path)
    : path_(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    for (QString word : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Trimming also removes the CR of files with CR LF line ends.
        word = word.trimmed();
        if (!word.isEmpty() && !known_.contains(word)) {
            words_ << word;
            known_.insert(word);
        }
    }
}

QString UserDictionary::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/dictionary.txt");
}

bool UserDictionary::add(const QString &word, QString *failure)
{
    // A known word counts as success and leaves the file untouched.
    if (known_.contains(word))
        return true;
    QSaveFile file(path_);
    // QSaveFile replaces the old file only at commit, so a failure at an earlier step leaves the
    // previous dictionary whole.
    const bool written = QDir().mkpath(QFileInfo(path_).absolutePath())
                         && file.open(QIODevice::WriteOnly)
                         && file.write((QStringList(words_) << word).join(QLatin1Char('\n')).toUtf8() + '\n') >= 0
                         && file.commit();
    if (!written) {
        if (failure) {
            *failure = QStringLiteral("Не удалось записать словарь «%1»: %2")
                           .arg(QDir::toNativeSeparators(path_), file.errorString());
        }
        file.cancelWriting();
        return false;
    }
    words_ << word;
    known_.insert(word);
    return true;
}
