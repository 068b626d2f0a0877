/*
 * Turns a document's unsaved state into bytes and back. The layout is a fixed first line, "key:
 * value" lines, a blank line, then the text in UTF-8 to the end. bytesOf and parse share the first
 * line and the line break names, but each spells out the keys itself, so a key changed in one must
 * be changed in the other.
 */
#include "core/document/recoveryrecord.h"

#include <QMap>

#include <map>

namespace {

constexpr QByteArrayView firstLine = "tessarin recovery copy 1\n";

const std::map<LineBreak, QByteArray> lineBreakNames{
    {LineBreak::CrLf, "crlf"},
    {LineBreak::Lf, "lf"},
    {LineBreak::Cr, "cr"},
};

QByteArray flag(bool value)
{
    return value ? "1" : "0";
}

} // namespace

QByteArray RecoveryRecord::bytesOf(QStringView text, const QString &path, const DocumentFormat &format,
                                   const FileIdentity &diskIdentity, const QDateTime &taken)
{
    // The path is percent-encoded so that a line feed in it cannot end its header line early.
    const QList<std::pair<QByteArray, QByteArray>> header{
        {"path", path.toUtf8().toPercentEncoding()},
        {"encoding", DocumentCodec::charsetName(format.encoding).toLatin1()},
        {"byte-order-mark", flag(format.byteOrderMark)},
        {"line-break", lineBreakNames.at(format.lineBreak)},
        {"declaration-decides", flag(format.declarationDecides)},
        {"binary", flag(format.binary)},
        {"disk-size", QByteArray::number(diskIdentity.size)},
        {"disk-modified", diskIdentity.modified.isValid()
                              ? QByteArray::number(diskIdentity.modified.toMSecsSinceEpoch())
                              : QByteArray()},
        {"taken", taken.toString(Qt::ISODateWithMs).toLatin1()},
    };
    QByteArray bytes;
    // 1024 leaves room for the header; Cyrillic takes two bytes a unit in UTF-8, so the array may
    // still grow.
    bytes.reserve(text.size() + 1024);
    bytes += firstLine;
    for (const auto &[key, value] : header)
        bytes += key + ": " + value + '\n';
    bytes += '\n';
    DocumentCodec::appendEncoded(bytes, text, TextEncoding::Utf8);
    return bytes;
}

std::optional<RecoveryRecord> RecoveryRecord::parse(QByteArrayView bytes)
{
    if (!bytes.startsWith(firstLine))
        return std::nullopt;
    // The first blank line ends the header, so blank lines within the text do no harm.
    const qsizetype headerEnd = bytes.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    QMap<QByteArray, QByteArray> values;
    // The + 1 takes in the last header line's own line feed, and gives length 0 rather than -1
    // when the blank line follows the first line directly.
    const QByteArrayView header = bytes.sliced(firstLine.size(), headerEnd + 1 - firstLine.size());
    for (const QByteArray &line : header.toByteArray().split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0)
            values.insert(line.left(colon), line.mid(colon + 2));
    }
    const std::optional<TextEncoding> encoding = DocumentCodec::encodingOfCharset(
        QString::fromLatin1(values.value("encoding")));
    // Only these two are required; other missing values fall back, such as a disk size of -1.
    if (!encoding || !values.contains("taken"))
        return std::nullopt;
    RecoveryRecord record;
    record.text = QString::fromUtf8(bytes.sliced(headerEnd + 2));
    record.path = QString::fromUtf8(QByteArray::fromPercentEncoding(values.value("path")));
    record.format.encoding = *encoding;
    record.format.byteOrderMark = values.value("byte-order-mark") == "1";
    // Stays when the name is missing or unknown.
    record.format.lineBreak = LineBreak::CrLf;
    for (const auto &[lineBreak, name] : lineBreakNames) {
        if (values.value("line-break") == name)
            record.format.lineBreak = lineBreak;
    }
    record.format.declarationDecides = values.value("declaration-decides") == "1";
    record.format.binary = values.value("binary") == "1";
    record.diskIdentity.size = values.value("disk-size", "-1").toLongLong();
    const QByteArray modified = values.value("disk-modified");
    // An empty value stands for a file time that was not valid, so the field keeps its default.
    if (!modified.isEmpty())
        record.diskIdentity.modified = QDateTime::fromMSecsSinceEpoch(modified.toLongLong());
    record.taken = QDateTime::fromString(QString::fromLatin1(values.value("taken")), Qt::ISODateWithMs);
    return record;
}
