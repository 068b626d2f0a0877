#pragma once
// One Hunspell dictionary (its .aff and .dic files): whether it knows a
// word, what it suggests for one, and words added to it for this run.

#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class Hunspell;

class HunspellDictionary
{
public:
    // Loads name.aff and name.dic from the first folder that has both.
    HunspellDictionary(const QString &name, const QStringList &folders);
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary &) = delete;
    HunspellDictionary &operator=(const HunspellDictionary &) = delete;

    bool isLoaded() const { return hunspell_ != nullptr; }
    const QString &name() const { return name_; }

    // A word the dictionary's code page cannot hold is not known.
    bool knows(const QString &word);
    QStringList suggestions(const QString &word);
    void add(const QString &word);

private:
    // The word in the dictionary's code page; nothing when it cannot hold it.
    std::optional<std::string> encoded(const QString &word);

    QString name_;
    std::unique_ptr<Hunspell> hunspell_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
};
