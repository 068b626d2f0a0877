#pragma once
// Texts the palette inserts, kept as resource files with LF line ends.

#include <QString>

// The file's text with its lines joined by CR LF; the file's own last line
// break is not part of it.
QString crlfResourceText(const QString &path);
