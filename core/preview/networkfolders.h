#pragma once
// The folders whose pages the user let load from the network, kept in the
// settings (Settings::networkFolders, whose changed() every window follows).

#include <QString>

namespace NetworkFolders {

// Whether the pages of the folder that holds the page may load from the network.
bool allowsPage(const QString &pagePath);
void setAllowedForPage(const QString &pagePath, bool allowed);

} // namespace NetworkFolders
