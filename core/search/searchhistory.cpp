/*
 * Remembering a text drops its old copy, puts it first and cuts the list to kept before storing
 * it.
 */
#include "core/search/searchhistory.h"

SearchHistory::SearchHistory(Setting<QStringList> &list)
    : list_(list)
{
}

QStringList SearchHistory::texts() const
{
    return list_.value().mid(0, kept);
}

void SearchHistory::remember(const QString &text)
{
    if (text.isEmpty())
        return;
    QStringList texts = this->texts();
    texts.removeAll(text);
    texts.prepend(text);
    list_.setValue(texts.mid(0, kept));
}
