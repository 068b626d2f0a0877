#pragma once
// Colour runs as QtTest data and in its failure messages.

#include "core/colouring/colourmodel.h"

#include <QByteArray>
#include <QTest>

#include <vector>

using Runs = std::vector<ColourRun>;
Q_DECLARE_METATYPE(Runs)

namespace QTest {
template <>
inline char *toString(const Runs &runs)
{
    QByteArray out;
    for (const ColourRun &r : runs)
        out += QByteArray::number(r.start) + '+' + QByteArray::number(r.length) + ':'
               + QByteArray::number(r.colour, 16) + (r.bold ? "b " : " ");
    return qstrdup(out.constData());
}
} // namespace QTest
