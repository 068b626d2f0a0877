/*
 * Puts Qt strings in front of a Hunspell object that works in bytes of its own encoding. The
 * constructor picks the files and sets up a converter for each direction; lookups, suggestions and
 * additions then pass through encoded(), whose empty result also covers a dictionary that did not
 * load.
 */
#include "core/checking/hunspelldictionary.h"

#include <QDir>
#include <QFile>

#include <hunspell.hxx>

HunspellDictionary::HunspellDictionary(const QString &name, const QStringList &folders)
    : name_(name)
{
    for (const QString &folder : folders) {
        const QString base = QDir(folder).filePath(name);
        const QString aff = base + QStringLiteral(".aff");
        const QString dic = base + QStringLiteral(".dic");
        // Both files must come from the same folder; a folder with one of them is passed over.
        if (!QFile::exists(aff) || !QFile::exists(dic))
            continue;
        auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                   QFile::encodeName(dic).constData());
        const QByteArray encoding = QByteArray::fromStdString(hunspell->get_dict_encoding());
        encoder_ = QStringEncoder(encoding.constData());
        decoder_ = QStringDecoder(encoding.constData());
        // Without a converter for the encoding the pointer stays null, and isLoaded() says false.
        if (encoder_.isValid() && decoder_.isValid())
            hunspell_ = std::move(hunspell);
        return;
    }
}

// Defined here because unique_ptr needs the complete Hunspell type to delete it.
HunspellDictionary::~HunspellDictionary() = default;

std::optional<std::string> HunspellDictionary::encoded(const QString &word)
{
    if (!hunspell_)
        return std::nullopt;
    // The error flag outlasts a call: without the reset, one word that cannot be encoded would
    // make the following ones fail too.
    encoder_.resetState();
    const QByteArray bytes = encoder_.encode(word);
    if (encoder_.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

bool HunspellDictionary::knows(const QString &word)
{
    const auto bytes = encoded(word);
    return bytes && hunspell_->spell(*bytes);
}

QStringList HunspellDictionary::suggestions(const QString &word)
{
    QStringList words;
    const auto bytes = encoded(word);
    if (!bytes)
        return words;
    for (const std::string &suggestion : hunspell_->suggest(*bytes)) {
        decoder_.resetState();
        words << decoder_.decode(QByteArrayView(suggestion.data(), qsizetype(suggestion.size())));
    }
    return words;
}

void HunspellDictionary::add(const QString &word)
{
    if (const auto bytes = encoded(word))
        hunspell_->add(*bytes);
}
