/*
 * Gives each element or attribute name a small number, the same for every ASCII upper or lower
 * case spelling, so that names can be stored and compared as numbers. Names, hashes and keys lie
 * in parallel lists indexed by that number, and an open-addressed table of numbers finds them.
 * Numbers are never taken back or changed, not even when the table grows.
 */
#include "core/markup/tagnames.h"

namespace {

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

constexpr quint32 hashStart = 2166136261u;

quint32 hashStep(quint32 hash, char16_t c)
{
    return (hash ^ c) * 16777619u;
}

// A name of up to eight ASCII characters, as most are, as one number: its
// lower-case units a byte each; 0 for any other name.
quint64 shortKey(QStringView name)
{
    // "BR" becomes 0x6272. No unit is 0, so names of different lengths cannot share a key, and
    // equal keys mean equal names.
    if (name.size() > 8)
        return 0;
    quint64 key = 0;
    for (QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit == 0 || unit >= 0x80)
            return 0;
        key = key << 8 | lower(unit);
    }
    return key;
}

quint32 hashOf(QStringView name, quint64 key)
{
    // The key is mixed because the table uses only the low bits of the hash.
    if (key != 0) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        return quint32(key ^ (key >> 33));
    }
    quint32 hash = hashStart;
    for (QChar c : name)
        hash = hashStep(hash, lower(c.unicode()));
    return hash;
}

} // namespace

TagNames::TagNames()
{
    // The size must stay a power of two, as slots are picked with size - 1 as a mask.
    slots_.assign(512, empty);
    for (const HtmlElement::Properties &element : HtmlElement::known) {
        const QStringView name(element.name.data(), qsizetype(element.name.size()));
        const quint64 key = shortKey(name);
        // Known elements are numbered by their place in the table. Their names are stored as
        // written there, and sameName() needs them in lower case.
        add(name.toString(), hashOf(name, key), key);
    }
}

quint32 TagNames::idOf(QStringView written)
{
    const quint64 key = shortKey(written);
    const quint32 hash = hashOf(written, key);
    const std::size_t mask = slots_.size() - 1;
    // The search ends at an empty slot, which exists because add() keeps the table at most half
    // full.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 id = slots_[slot];
        if (id == empty)
            break;
        if (hashes_[id] != hash || keys_[id] != key)
            continue;
        // Long or non-ASCII names all have key 0, so they must be compared by their characters.
        if (key != 0 || sameName(names_[id], written))
            return id;
    }
    QString name = written.toString();
    for (QChar &c : name)
        c = QChar(lower(c.unicode()));
    add(std::move(name), hash, key);
    return quint32(names_.size() - 1);
}

bool TagNames::sameName(const QString &name, QStringView written)
{
    if (name.size() != written.size())
        return false;
    for (qsizetype k = 0; k < written.size(); ++k) {
        if (name[k].unicode() != lower(written[k].unicode()))
            return false;
    }
    return true;
}

void TagNames::add(QString name, quint32 hash, quint64 key)
{
    names_.push_back(std::move(name));
    hashes_.push_back(hash);
    keys_.push_back(key);
    // With 512 slots the 257th name makes it grow; grow() then places the new name as well, since
    // it is already in the lists.
    if (names_.size() * 2 > slots_.size())
        grow();
    else {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != empty)
            slot = (slot + 1) & mask;
        slots_[slot] = quint32(names_.size() - 1);
    }
}

void TagNames::grow()
{
    slots_.assign(slots_.size() * 2, empty);
    const std::size_t mask = slots_.size() - 1;
    for (quint32 id = 0; id < names_.size(); ++id) {
        // The stored hashes spare reading the names again.
        std::size_t slot = hashes_[id] & mask;
        while (slots_[slot] != empty)
            slot = (slot + 1) & mask;
        slots_[slot] = id;
    }
}
