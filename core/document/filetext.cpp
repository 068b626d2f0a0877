#include "core/document/filetext.h"

#include "core/document/filefailure.h"

#include <QFile>

FileText FileText::read(const QString &path)
{
    FileText file;
    if (const std::optional<QString> refusal = FileFailure::refusal(path)) {
        file.failure = *refusal;
        return file;
    }
    QFile device(path);
    QByteArray bytes;
    if (device.open(QIODevice::ReadOnly))
        bytes = device.readAll();
    if (device.error() != QFileDevice::NoError) {
        file.failure = FileFailure::reason(FileFailure::Action::Read, path, device.error());
        return file;
    }
    file.identity = FileIdentity::of(path);
    DecodedDocument decoded = DocumentCodec::decode(bytes);
    if (bytes != FileText::bytes(decoded.text, decoded.format)) {
        file.failure = QStringLiteral("его байты не читаются как текст без потерь");
        return file;
    }
    file.text = std::move(decoded.text);
    file.format = decoded.format;
    return file;
}

QByteArray FileText::bytes(QStringView text, const DocumentFormat &format)
{
    if (DocumentCodec::endsWithLineBreak(text))
        return DocumentCodec::encode(text, format);
    // Encoded with a line break that is then taken off again.
    QByteArray lineFeed;
    DocumentCodec::appendEncoded(lineFeed, u"\n", format.encoding);
    QByteArray bytes = DocumentCodec::encode(text.toString() + u'\n', format);
    bytes.chop(lineFeed.size());
    return bytes;
}
