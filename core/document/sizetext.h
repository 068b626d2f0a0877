#pragma once
// A size of a file as the user reads it: in bytes, or in binary multiples
// with two decimals, in Russian ("512 байт", "1,50 КиБ", "64,00 ГиБ").

#include <QString>

QString sizeText(qint64 bytes);
