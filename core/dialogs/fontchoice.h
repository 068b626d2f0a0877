#pragma once
// What a confirmed font dialog reports: face name, whole point size,
// colour and the four styles.

#include "core/dialogs/dialogrecords.h"

struct FontChoice
{
    QString name;
    qint16 size = 0;
    quint32 colour = 0; // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThru = false;

    // Bold from a weight of 700 or more, the other styles from their flags.
    static FontChoice from(const LogFont &font, qint32 pointSizeTenths, quint32 colour);
};

// Whole points, a half going to the even neighbour (125 tenths give 12).
qint16 pointsFromTenths(qint32 tenths);
