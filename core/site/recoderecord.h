#pragma once
// The record of a site's last conversion into another code page, kept in
// the program's own folder: for each file converted, where its bytes from
// before are (its backup, or a copy of the record's own when its backup
// holds an older version), their checksum, and what the file looked like
// once written, so that it can be put back while nobody has changed it.

#include "core/document/document.h"

#include <QString>

#include <optional>
#include <vector>

struct RecodeRecord {
    struct Entry {
        QString path;
        QString restoreFrom;
        QByteArray checksum; // of the bytes from before
        FileIdentity written;
    };

    QString site;
    std::vector<Entry> entries;

    // The record of the site's folder in the records' folder; none when
    // there is none.
    static std::optional<RecodeRecord> load(const QString &recordsFolder, const QString &site);
    // Returns why it could not be kept.
    std::optional<QString> store(const QString &recordsFolder) const;
    // The record and its own copies gone.
    static void remove(const QString &recordsFolder, const QString &site);
    // Where the record keeps its own copy of a file's bytes from before.
    static QString copyPath(const QString &recordsFolder, const QString &site, const QString &file);

    static QByteArray checksumOf(QByteArrayView bytes);
};
