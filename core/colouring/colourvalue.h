#pragma once
// Colours as the program keeps them: 0x00BBGGRR, red in the low byte.

#include <QColor>

namespace ColourValue {

inline QColor toColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 fromColor(const QColor &colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

} // namespace ColourValue
