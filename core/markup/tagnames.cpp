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

} // namespace

TagNames::TagNames()
{
    slots_.assign(512, empty);
    for (const HtmlElement::Properties &element : HtmlElement::known) {
        quint32 hash = hashStart;
        for (char16_t c : element.name)
            hash = hashStep(hash, c);
        add(QString::fromUtf16(element.name.data(), qsizetype(element.name.size())), hash);
    }
}

quint32 TagNames::idOf(QStringView written)
{
    quint32 hash = hashStart;
    for (QChar c : written)
        hash = hashStep(hash, lower(c.unicode()));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 id = slots_[slot];
        if (id == empty)
            break;
        if (hashes_[id] != hash || names_[id].size() != written.size())
            continue;
        const QChar *name = names_[id].constData();
        qsizetype k = 0;
        while (k < written.size() && name[k].unicode() == lower(written[k].unicode()))
            ++k;
        if (k == written.size())
            return id;
    }
    QString name = written.toString();
    for (QChar &c : name)
        c = QChar(lower(c.unicode()));
    add(std::move(name), hash);
    return quint32(names_.size() - 1);
}

void TagNames::add(QString name, quint32 hash)
{
    names_.push_back(std::move(name));
    hashes_.push_back(hash);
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
        std::size_t slot = hashes_[id] & mask;
        while (slots_[slot] != empty)
            slot = (slot + 1) & mask;
        slots_[slot] = id;
    }
}
