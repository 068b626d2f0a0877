#pragma once
// The last texts a field was used with, newest first, kept in a setting
// between runs.

#include "core/settings/setting.h"

#include <QString>
#include <QStringList>

class SearchHistory
{
public:
    static constexpr int kept = 10;

    // The setting that holds the list.
    explicit SearchHistory(Setting<QStringList> &list);

    QStringList texts() const;
    // Puts a text first; an empty text is not kept.
    void remember(const QString &text);

private:
    Setting<QStringList> &list_;
};
