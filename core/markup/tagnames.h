#pragma once
// Tag names by number: the known elements first, in the order of their
// table, then every other name as it is first met. Names are case-blind:
// ASCII letters count in lower case.

#include "core/markup/htmlelements.h"
#include "core/markup/textparts.h"

#include <QString>

#include <vector>

class TagNames
{
public:
    TagNames();

    // The number of a name as written.
    quint32 idOf(QStringView name);
    // The lower-case name of a number.
    QString name(quint32 id) const { return names_[id]; }
    static quint32 flags(quint32 id) { return id < HtmlElement::known.size() ? HtmlElement::known[id].flags : 0; }
    static HtmlElement::Closes closes(quint32 id)
    {
        return id < HtmlElement::known.size() ? HtmlElement::known[id].closes : HtmlElement::Closes::Nothing;
    }

private:
    static constexpr quint32 empty = ~0u;
    void add(QString name, quint32 hash, quint64 key);
    // Whether a lower-case name is the one written, letters in any case.
    static bool sameName(const QString &name, QStringView written);
    void grow();

    std::vector<QString> names_;
    std::vector<quint32> hashes_;
    std::vector<quint64> keys_; // of short ASCII names, 0 for others
    std::vector<quint32> slots_; // ids by hash, open addressing; empty where free
};
