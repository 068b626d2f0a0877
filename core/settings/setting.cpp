/*
 * Reads and writes one key through a short-lived QSettings made for each call, with no value
 * cached here.
 */
#include "core/settings/setting.h"

#include <QSettings>

StoredSetting::StoredSetting(const char *key)
    : key_(QString::fromLatin1(key))
{
}

QVariant StoredSetting::stored() const
{
    return QSettings().value(key_);
}

void StoredSetting::store(const QVariant &value)
{
    QSettings().setValue(key_, value);
}
