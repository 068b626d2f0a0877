/*
 * Fills and reads the fixed-size text fields of the font and device-name records, whose names end
 * at a NUL.
 */
#include "core/dialogs/dialogrecords.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

void LogFont::setFaceName(const QString &name)
{
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes;
    for (const char32_t character : name.toUcs4()) {
        const QByteArray encoded = encode(QString::fromUcs4(&character, 1));
        // The >= keeps a byte for the NUL: after 30 bytes a two-byte character would make 32 and
        // is left out, while a one-byte character makes 31 and fits.
        if (bytes.size() + encoded.size() >= faceSize)
            break;
        bytes += encoded;
    }
    lfFaceName.fill(0);
    std::copy(bytes.cbegin(), bytes.cend(), lfFaceName.begin());
}

QString LogFont::faceName() const
{
    const auto end = std::find(lfFaceName.cbegin(), lfFaceName.cend(), '\0');
    QStringDecoder decode(QStringConverter::System);
    return decode(QByteArrayView(lfFaceName.data(), end - lfFaceName.cbegin()));
}

DevNames DevNames::from(const QString &driver, const QString &device, const QString &port)
{
    const QChar nul(0);
    DevNames names;
    names.wDriverOffset = textOffset;
    names.wDeviceOffset = quint16(names.wDriverOffset + driver.size() + 1);
    names.wOutputOffset = quint16(names.wDeviceOffset + device.size() + 1);
    // The offsets come from the full lengths, so a name cut here shows in isWholeAt as one without
    // its NUL. Driver "ab" puts the device at 8 + 2 + 1 = 11.
    names.text = (driver + nul + device + nul + port + nul).left(textSize);
    return names;
}

bool DevNames::isWholeAt(quint16 offset) const
{
    return offset >= textOffset && text.indexOf(QChar(0), offset - textOffset) >= 0;
}

QString DevNames::nameAt(quint16 offset) const
{
    if (offset < textOffset)
        return {};
    const QString rest = text.mid(offset - textOffset);
    return rest.left(rest.indexOf(QChar(0)));
}
