#pragma once
// Tells the Russian single-byte code page of bytes that are no UTF-8 from
// the letters they hold (Debian's libenca).

#include "core/document/documentcodec.h"

#include <QByteArrayView>

#include <optional>

namespace CodePageDetection {

// How much of the start of a file is looked at.
constexpr qsizetype lookedAt = 1 << 20;

// Windows-1251, KOI8-R, CP866 or ISO-8859-5; none when the letters are too
// few or fit none of them well enough.
std::optional<TextEncoding> detect(QByteArrayView bytes);

} // namespace CodePageDetection
