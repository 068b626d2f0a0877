#pragma once
// The address by which a page names another file of its site: the path
// from the page's folder, "/" between the folders, and every byte of the
// name beyond the plainest ASCII percent-encoded as the name is on disk.

#include <QSize>
#include <QString>

namespace LinkAddress {

// The address of the file from a page in the folder.
QString from(const QString &folder, const QString &file);
// A path written as an address: "/" kept, its other bytes beyond letters,
// digits and "-._~" as %XX.
QString encoded(const QString &path);
// <img src="address" width="w" height="h" alt="">; without the size when
// it is not known.
QString pictureElement(const QString &address, QSize size);

} // namespace LinkAddress
