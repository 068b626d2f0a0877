#pragma once
// The folders whose pages the user let load from the network, kept in the
// settings. There is one for the whole program: a change made in one window
// is told to all.

#include <QObject>
#include <QString>

class NetworkFolders : public QObject
{
    Q_OBJECT
public:
    static NetworkFolders &instance();

    // Whether the pages of the folder that holds the page may load from the network.
    bool allowsPage(const QString &pagePath) const;
    void setAllowedForPage(const QString &pagePath, bool allowed);

signals:
    void changed();

private:
    NetworkFolders() = default;
};
