#pragma once
// What a recovery copy holds: the unsaved text of a window's document, the
// path, format and disk identity of its file, and when the copy was taken;
// written as a few header lines and the text in UTF-8.

#include "core/document/document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

struct RecoveryRecord {
    QString text; // as Document::text() has it
    QString path;
    DocumentFormat format;
    FileIdentity diskIdentity;
    QDateTime taken;

    // The bytes of a copy of a document's text (as Document::text() has it),
    // which need no copy of their own: made on any thread.
    static QByteArray bytesOf(QStringView text, const QString &path, const DocumentFormat &format,
                              const FileIdentity &diskIdentity, const QDateTime &taken);
    // None when the bytes are not a whole copy.
    static std::optional<RecoveryRecord> parse(QByteArrayView bytes);
};
