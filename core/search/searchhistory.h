#pragma once
// The last texts a field was used with, newest first, kept in the settings
// between runs.

#include <QString>
#include <QStringList>

class SearchHistory
{
public:
    static constexpr int kept = 10;

    // The settings key that holds the list.
    explicit SearchHistory(QString key);

    QStringList texts() const;
    // Puts a text first; an empty text is not kept.
    void remember(const QString &text);

private:
    QString key_;
};
