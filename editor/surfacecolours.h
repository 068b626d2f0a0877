#pragma once
// The colours the editing surface shows, taken from its palette. On a light
// background the design's colours stand as designed; on a dark one the
// marks are tints of the background and the text's colours lighter shades
// of the same hues, readable on the text's background and on every mark:
// bold ones as large text, regular ones as text. Only
// what is shown changes: the document keeps the design's colours.

#include <QColor>
#include <QPalette>

class SurfaceColours
{
public:
    explicit SurfaceColours(const QPalette &palette);

    // A colour of the text, 0x00BBGGRR: black is the palette's text colour.
    QColor text(quint32 colour, bool bold) const;
    // A mark's background drawn for a light background.
    QColor markBackground(const QColor &designed) const;
    // A line or underline mark drawn for a light background.
    QColor markLine(const QColor &designed) const;

    // The red of error messages, as shown on a ground.
    static QColor errorText(const QColor &ground);

    static constexpr double leastTextContrast = 4.5;
    static constexpr double leastTagContrast = 3;

private:
    QPalette palette_;
    bool dark_;
    QColor lightestMark_; // what the tag colours must stand out from
};
