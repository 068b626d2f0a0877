/*
 * Loads a file into text plus the format needed to write it again, and turns text back into bytes.
 * Both readers share one helper, which reports trouble through the failure string. The rewriting
 * reader also encodes the text again and compares it with the bytes read.
 */
#include "core/document/filetext.h"

#include "core/document/filefailure.h"

#include <QFile>

namespace {

// The file's bytes, and its text and format from them; the failure told in
// the file text when it cannot be read.
QByteArray readInto(const QString &path, std::optional<TextEncoding> encoding, FileText &file)
{
    // Checked before opening, since opening a FIFO can wait for a writer.
    if (const std::optional<QString> refusal = FileFailure::refusal(path)) {
        file.failure = *refusal;
        return {};
    }
    QFile device(path);
    QByteArray bytes;
    if (device.open(QIODevice::ReadOnly))
        bytes = device.readAll();
    // The device keeps its error, so one check covers a failed open and a failed read.
    if (device.error() != QFileDevice::NoError) {
        file.failure = FileFailure::reason(FileFailure::Action::Read, path, device.error());
        return {};
    }
    file.identity = FileIdentity::of(path);
    std::optional<DecodedDocument> decoded = encoding ? DocumentCodec::decode(bytes, *encoding)
                                                      : DocumentCodec::decode(bytes);
    if (!decoded) {
        file.failure = QStringLiteral("его байты не читаются как %1").arg(DocumentCodec::encodingName(*encoding));
        return {};
    }
    file.text = std::move(decoded->text);
    file.format = decoded->format;
    file.basis = encoding ? CodePageBasis::Chosen : decoded->basis;
    return bytes;
}

} // namespace

FileText FileText::read(const QString &path, std::optional<TextEncoding> encoding)
{
    FileText file;
    readInto(path, encoding, file);
    return file;
}

FileText FileText::readToRewrite(const QString &path, std::optional<TextEncoding> encoding)
{
    FileText file;
    const QByteArray bytes = readInto(path, encoding, file);
    // Text and format stay filled in here; a set failure is the only sign of the refusal.
    if (file.failure.isEmpty() && bytes != FileText::bytes(file.text, file.format))
        file.failure = QStringLiteral("его байты не читаются как текст без потерь");
    return file;
}

QByteArray FileText::bytes(QStringView text, const DocumentFormat &format)
{
    if (DocumentCodec::endsWithLineBreak(text))
        return DocumentCodec::encode(text, format);
    // Encoded with a line break that is then taken off again.
    QByteArray lineFeed;
    // The break's byte count depends on the encoding, so it is measured: one byte in UTF-8, two in
    // UTF-16.
    DocumentCodec::appendEncoded(lineFeed, u"\n", format.encoding);
    QByteArray bytes = DocumentCodec::encode(text.toString() + u'\n', format);
    bytes.chop(lineFeed.size());
    return bytes;
}
