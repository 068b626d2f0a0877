#pragma once
// The snippets of the palette's valued buttons, made from the values read
// when the button is pressed.

#include <QString>

namespace PaletteSnippets {
QString font(const QString &size, const QString &face);
QString heading(const QString &level);
QString colour(quint32 bgr); // 0x00BBGGRR
QString picture(const QString &file);
} // namespace PaletteSnippets
