/*
 * Reads the list from the settings on each call and writes it back whole, so only the key is held
 * in memory.
 */
#include "core/search/searchhistory.h"

#include <QSettings>

SearchHistory::SearchHistory(QString key)
    : key_(std::move(key))
{
}

QStringList SearchHistory::texts() const
{
    return QSettings().value(key_).toStringList().mid(0, kept);
}

void SearchHistory::remember(const QString &text)
{
    if (text.isEmpty())
        return;
    QStringList texts = this->texts();
    // Removed first, so a repeated text moves to the front.
    texts.removeAll(text);
    texts.prepend(text);
    QSettings().setValue(key_, texts.mid(0, kept));
}
