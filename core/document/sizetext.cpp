/*
 * Divides by 1024 until the value is below it or the units run out: 3145728 divides twice, to 3,00
 * МиБ. Below 1024 the exact count is shown without decimals.
 */
#include "core/document/sizetext.h"

#include <QLocale>

#include <array>

QString sizeText(qint64 bytes)
{
    static const std::array<const char *, 7> units{"байт", "КиБ", "МиБ", "ГиБ", "ТиБ", "ПиБ", "ЭиБ"};
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    std::size_t power = 0;
    double value = double(bytes);
    while (value >= 1024 && power + 1 < units.size()) {
        value /= 1024;
        ++power;
    }
    const QString number = power == 0 ? russian.toString(bytes) : russian.toString(value, 'f', 2);
    return number + QLatin1Char(' ') + QString::fromUtf8(units[power]);
}
