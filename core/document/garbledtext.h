#pragma once
// Finds Russian text that was decoded in the wrong code page (UTF-8 read as
// Windows-1251, "РџСЂРёРІРµС‚"; Windows-1251 read as Latin-1, "Ïðèâåò";
// KOI8-R and Windows-1251 taken for each other...) and what it said. A
// piece is put back into the bytes it was read from and read again in the
// code page it was written in; the reading that looks most like Russian
// text wins, and only when it looks far more so than the piece itself.

#include "core/document/textreplacement.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace GarbledText {

struct Repair {
    qsizetype start = 0; // in the text searched
    qsizetype length = 0;
    QString was;         // what stands there now
    QString text;        // what stands there once repaired
    QString how;         // how it was misread, in Russian
};

// The garbled pieces of a text, in order; none cross a line or a tag's edge.
std::vector<Repair> find(QStringView text);

// The repairs as replacements of a text in which the text searched starts at offset.
std::vector<TextReplacement> replacementsOf(const std::vector<Repair> &repairs, qsizetype offset = 0);

// How unlike Russian (or plain Latin) text the text looks, per character
// beyond ASCII punctuation: about 2.5 to 3.5 for Russian prose, far more for
// the output of a wrong code page.
double oddness(QStringView text);

} // namespace GarbledText
